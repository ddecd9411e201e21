#pragma once
#include <QByteArray>
#include <QString>

// Per-user protection of short secrets (the stored form of the sender account's password).
// AES-256-GCM with a random key of the user's own, kept in $XDG_CONFIG_HOME/Ombrix/userkey
// (mode 0600, made at the first Protect). The stored text is Base64 of nonce, cipher text and tag.
namespace UserDataProtection {
// The text to store; empty for an empty text. Empty as well when no key can be made or read
// (the caller then stores nothing rather than the clear text).
QString Protect(const QString &text);
// The protected text turned back. A stored text that is no protected form (not Base64, too short,
// wrong tag, no key) is taken as the text itself; `wasProtected` tells which case it was.
QString Unprotect(const QString &stored, bool *wasProtected = nullptr);
// The key file of the current user.
QString KeyFilePath();
}
