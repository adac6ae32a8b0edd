// A small HTTP server on 127.0.0.1 for tests of the update request: it
// answers each request with the reply its handler gives, or not at all.
// Plain HTTP, or HTTPS with a certificate of the test's own.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

struct HttpRequest {
    QByteArray method;
    QByteArray path;  // path and query
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray Header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

// The raw response to send; an empty one sends nothing and keeps the
// connection open (a server that never answers).
using HttpHandler = std::function<QByteArray(const HttpRequest&)>;

inline QByteArray HttpResponse(int status, const QByteArray& body, const QByteArray& extraHeaders = {},
                               const QByteArray& contentType = "application/json; charset=utf-8")
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType
           + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders
           + "\r\n" + body;
}

class LocalHttpServer : public QObject {
public:
    // Plain HTTP.
    explicit LocalHttpServer(HttpHandler handler) : handler_(std::move(handler))
    {
        server_ = std::make_unique<QTcpServer>();
        Listen();
    }

    // HTTPS with the given certificate and key.
    LocalHttpServer(HttpHandler handler, const QSslCertificate& certificate, const QSslKey& key)
        : handler_(std::move(handler))
    {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        server->setSslConfiguration(configuration);
        server_ = std::move(server);
        Listen();
    }

    QString Address(const char* scheme = "http") const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(server_->serverPort());
    }

    const QList<HttpRequest>& Requests() const { return requests_; }

private:
    void Listen()
    {
        server_->listen(QHostAddress::LocalHost, 0);
        connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection())
                Serve(socket);
        });
    }

    void Serve(QTcpSocket* socket)
    {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            HttpRequest request;
            if (!Parse(*buffer, request))
                return;
            buffer->clear();
            requests_.append(request);
            const QByteArray response = handler_(request);
            if (response.isEmpty())
                return;
            // The connection stays open for the client's next request; the
            // client closes it.
            socket->write(response);
        });
    }

    // A whole request: its header and as much body as Content-Length says.
    static bool Parse(const QByteArray& data, HttpRequest& request)
    {
        const qsizetype headerEnd = data.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return false;
        const QList<QByteArray> lines = data.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        const qsizetype length = request.Header("Content-Length").toLongLong();
        if (data.size() - headerEnd - 4 < length)
            return false;
        request.body = data.mid(headerEnd + 4, length);
        return true;
    }

    HttpHandler handler_;
    std::unique_ptr<QTcpServer> server_;
    QList<HttpRequest> requests_;
};
