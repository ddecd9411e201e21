/*
 * Encrypts short texts with AES-256-GCM under a random key kept in a file of the user's
 * configuration folder. Protect() creates the key when there is none and returns base64 of nonce,
 * ciphertext and tag, in that order. Unprotect() takes the same layout apart but never creates a
 * key, and hands back its input when it cannot decrypt it. The key is read from the file on each
 * call, so nothing is shared between calls in memory.
 */
#include "UserDataProtection.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

namespace {
// Key, nonce and tag lengths in bytes. They fix the layout of stored texts, so changing one makes
// existing texts unreadable.
constexpr int kKeyLen = 32;
constexpr int kNonceLen = 12;
constexpr int kTagLen = 16;

using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QString configHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path is ignored, since it would make the key's place depend on the working
    // directory.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// Reads the key; a file of the wrong size or readable by others is not used.
bool readKey(QByteArray &key)
{
    const QByteArray path = QFile::encodeName(UserDataProtection::KeyFilePath());
    // A symbolic link as the last part of the path is refused. The checks below use the open
    // descriptor, so they apply to the very file that is read.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st {};
    // Must be a regular file of this user without any rights for group or others: mode 0600
    // passes, 0640 does not.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
              && (st.st_mode & 077) == 0 && st.st_size == kKeyLen;
    if (ok) {
        key.resize(kKeyLen);
        ok = ::read(fd, key.data(), kKeyLen) == kKeyLen;
    }
    ::close(fd);
    return ok;
}

// Makes a new random key file, created with mode 0600 and never over an existing file.
bool makeKey(QByteArray &key)
{
    const QString path = UserDataProtection::KeyFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    key.resize(kKeyLen);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeyLen) != 1)
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false; // another process may have made it meanwhile: the caller reads it again
    // The key must be on disk before a text encrypted with it is stored, or a crash could leave
    // that text without its key.
    const bool ok = ::write(fd, key.constData(), kKeyLen) == kKeyLen && ::fsync(fd) == 0;
    ::close(fd);
    // A partly written file would be rejected by readKey() and, because of O_EXCL, also keep a new
    // key from being made.
    if (!ok)
        QFile::remove(path);
    return ok;
}

bool keyForProtect(QByteArray &key)
{
    // The second read picks up the key of another process that created the file between the first
    // read and makeKey().
    return readKey(key) || makeKey(key) || readKey(key);
}
}

namespace UserDataProtection {
QString KeyFilePath() { return configHome() + QStringLiteral("/Ombrix/userkey"); }

QString Protect(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QByteArray key;
    // An empty result for a text that is not empty means failure; the plain text is not returned
    // in its place.
    if (!keyForProtect(key))
        return QString();
    const QByteArray plain = text.toUtf8();
    // GCM does not pad: a text of 4 bytes takes 12 + 4 + 16 = 32 bytes, which is 44 characters in
    // base64.
    QByteArray out(kNonceLen + plain.size() + kTagLen, '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    // GCM must not use a nonce twice with one key, so each call draws a new one; the same text
    // therefore gives a different result each time.
    if (RAND_bytes(nonce, kNonceLen) != 1)
        return QString();
    Ctx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    auto *cipher = nonce + kNonceLen;
    // The order matters: the cipher is chosen first, then the nonce length, then key and nonce are
    // set. The tag exists only after the final step.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()), nonce) != 1
        || EVP_EncryptUpdate(ctx.get(), cipher, &len, reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), cipher + len, &len) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, cipher + plain.size()) != 1)
        return QString();
    return QString::fromLatin1(out.toBase64());
}

QString Unprotect(const QString &stored, bool *wasProtected)
{
    if (wasProtected)
        *wasProtected = false;
    if (stored.isEmpty())
        return QString();
    const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QByteArray key;
    // Empty texts are not encrypted, so a valid result has at least 29 bytes. Anything else is
    // taken as stored unprotected and returned as it is, also when the key cannot be read.
    if (!decoded || decoded.decoded.size() <= kNonceLen + kTagLen || !readKey(key))
        return stored;
    const QByteArray &in = decoded.decoded;
    const int cipherLen = int(in.size()) - kNonceLen - kTagLen;
    const auto *nonce = reinterpret_cast<const unsigned char *>(in.constData());
    const auto *cipher = nonce + kNonceLen;
    QByteArray tag = in.right(kTagLen);
    QByteArray plain(cipherLen, '\0');
    Ctx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    auto *outp = reinterpret_cast<unsigned char *>(plain.data());
    // The expected tag must be set before the final step, which compares it. Until that succeeds
    // the decrypted bytes are unverified, so a wrong key or altered data returns the stored text
    // instead.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()), nonce) != 1
        || EVP_DecryptUpdate(ctx.get(), outp, &len, cipher, cipherLen) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), outp + len, &len) != 1)
        return stored;
    // Set only after the tag has matched, so the caller can tell a decrypted text from one passed
    // through.
    if (wasProtected)
        *wasProtected = true;
    return QString::fromUtf8(plain);
}
}
