// The maker's ad server as the promotion tests see it: a small HTTP server on
// 127.0.0.1 that serves the five ad pages and the test's own pages, records
// the paths asked for, and can hold its answers back until told.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// An ad page whose frame and scroll bars the promotion window must remove.
inline QByteArray AdPageBody(const QByteArray& path)
{
    return "<html><head><title>ad " + path + "</title></head>"
           "<body style=\"border: 4px solid red; overflow: scroll; background: white\">ad page " + path
           + "</body></html>";
}

class AdServer : public QObject {
public:
    AdServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                Serve(socket);
        });
    }

    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    // Serves `body` at `path` with the given extra header lines.
    void SetPage(const QByteArray& path, const QByteArray& body, const QByteArray& extraHeaders = {})
    {
        pages_[path] = {body, extraHeaders};
    }

    // While held, requests are recorded but not answered.
    void Hold() { holding_ = true; }
    void Release()
    {
        holding_ = false;
        for (const auto& [socket, path] : std::as_const(held_)) {
            if (socket)
                Answer(socket, path);
        }
        held_.clear();
    }

    QStringList Paths() const { return paths_; }

private:
    struct Page {
        QByteArray body;
        QByteArray headers;
    };

    void Serve(QTcpSocket* socket)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            QByteArray& buffer = buffers_[socket];
            buffer.append(socket->readAll());
            if (!buffer.contains("\r\n\r\n"))
                return;
            const QByteArray path = buffer.split(' ').value(1);
            buffer.clear();
            if (path == "/favicon.ico") {
                Answer(socket, path);
                return;
            }
            paths_.append(QString::fromLatin1(path));
            if (holding_)
                held_.append({QPointer<QTcpSocket>(socket), path});
            else
                Answer(socket, path);
        });
    }

    void Answer(QTcpSocket* socket, const QByteArray& path)
    {
        const bool adPage = path.startsWith("/windows_wei");
        const auto found = pages_.constFind(path);
        const bool known = found != pages_.constEnd() || adPage;
        const QByteArray body = found != pages_.constEnd() ? found->body : adPage ? AdPageBody(path) : "";
        const QByteArray headers = found != pages_.constEnd() ? found->headers : QByteArray();
        socket->write((known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                      + QByteArray("Content-Type: text/html; charset=utf-8\r\nContent-Length: ")
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QMap<QTcpSocket*, QByteArray> buffers_;
    QMap<QByteArray, Page> pages_;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> held_;
    QStringList paths_;
    bool holding_ = false;
};
