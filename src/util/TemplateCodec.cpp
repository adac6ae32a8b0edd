#include "util/TemplateCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

#ifndef OMBREL_TEMPLATE_PASSPHRASE
#error "OMBREL_TEMPLATE_PASSPHRASE must be set by the build"
#endif
#ifndef OMBREL_TEMPLATE_IV
#error "OMBREL_TEMPLATE_IV must be set by the build"
#endif

namespace templatecodec {
namespace {

constexpr int BlockSize = 16;
constexpr int PaddedKeyLength = 32;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray ToAnsi(const QString& text)
{
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

QString FromAnsi(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::System);
    return decoder.decode(bytes);
}

const EVP_CIPHER* CbcCipher(int keyLength)
{
    return keyLength == 16 ? EVP_aes_128_cbc() : keyLength == 24 ? EVP_aes_192_cbc() : EVP_aes_256_cbc();
}

const EVP_CIPHER* EcbCipher(int keyLength)
{
    return keyLength == 16 ? EVP_aes_128_ecb() : keyLength == 24 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
}

// Runs a cipher without padding over whole blocks, in place. False on failure.
bool RunCipher(const EVP_CIPHER* cipher, bool encrypt, const QByteArray& key, const QByteArray& iv, unsigned char* data,
               int length)
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        return false;
    const auto* keyData = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* ivData = iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, keyData, ivData, encrypt ? 1 : 0) != 1)
        return false;
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    int written = 0;
    if (length > 0 && EVP_CipherUpdate(context.get(), data, &written, data, length) != 1)
        return false;
    int finalWritten = 0;
    return EVP_CipherFinal_ex(context.get(), data + written, &finalWritten) == 1;
}

// A tail shorter than a block is XORed with the encryption of the last whole
// ciphertext block (of the initialisation vector when there is none).
bool XorShortTail(const QByteArray& key, const QByteArray& previousBlock, unsigned char* tail, int length)
{
    QByteArray stream = previousBlock;
    if (!RunCipher(EcbCipher(key.size()), true, key, QByteArray(), reinterpret_cast<unsigned char*>(stream.data()),
                   BlockSize))
        return false;
    for (int i = 0; i < length; ++i)
        tail[i] ^= static_cast<unsigned char>(stream[i]);
    return true;
}

QByteArray Decipher(QByteArray data, const QByteArray& key, const QByteArray& iv)
{
    const int whole = static_cast<int>(data.size() / BlockSize) * BlockSize;
    const QByteArray lastCipherBlock = whole > 0 ? data.mid(whole - BlockSize, BlockSize) : iv;
    auto* bytes = reinterpret_cast<unsigned char*>(data.data());
    if (!RunCipher(CbcCipher(key.size()), false, key, iv, bytes, whole))
        return data;
    if (data.size() > whole)
        XorShortTail(key, lastCipherBlock, bytes + whole, static_cast<int>(data.size()) - whole);
    return data;
}

QString TrimControlsAndBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace

QString Passphrase()
{
    return QStringLiteral(OMBREL_TEMPLATE_PASSPHRASE);
}

QString InitialisationVector()
{
    return QStringLiteral(OMBREL_TEMPLATE_IV);
}

QString PadWithNulls(const QString& text, int block)
{
    if (!text.isEmpty() && text.size() % block == 0)
        return text;
    return text + QString((text.size() / block + 1) * block - text.size(), QChar(0));
}

QByteArray KeyBytes(const QString& passphrase)
{
    QByteArray padded = ToAnsi(PadWithNulls(passphrase, PaddedKeyLength));
    const int keyLength = passphrase.size() <= 16 ? 16 : passphrase.size() <= 24 ? 24 : 32;
    QByteArray key = padded.left(keyLength);
    OPENSSL_cleanse(padded.data(), static_cast<size_t>(padded.size()));
    return key;
}

QString DecodeTemplateLine(const QByteArray& line)
{
    QByteArray key = KeyBytes(Passphrase());
    const QByteArray iv = ToAnsi(PadWithNulls(InitialisationVector(), BlockSize)).left(BlockSize);
    const QByteArray page = Decipher(QByteArray::fromBase64(line.trimmed()), key, iv);
    OPENSSL_cleanse(key.data(), static_cast<size_t>(key.size()));
    return TrimControlsAndBlanks(FromAnsi(page));
}

QByteArray EncodeTemplatePage(const QString& page)
{
    QByteArray key = KeyBytes(Passphrase());
    const QByteArray iv = ToAnsi(PadWithNulls(InitialisationVector(), BlockSize)).left(BlockSize);
    QByteArray data = ToAnsi(page);
    data.append(QByteArray((data.size() / BlockSize + 1) * BlockSize - data.size(), '\0'));
    const bool ok = RunCipher(CbcCipher(key.size()), true, key, iv, reinterpret_cast<unsigned char*>(data.data()),
                              static_cast<int>(data.size()));
    OPENSSL_cleanse(key.data(), static_cast<size_t>(key.size()));
    return ok ? data.toBase64() : QByteArray();
}

}  // namespace templatecodec
