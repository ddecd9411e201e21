// The "Email" settings section and the protected form of the sender password.
#include "EmailSettings.h"
#include "OmbrixFixture.h"
#include "SettingsStore.h"
#include "UserDataProtection.h"
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <sys/stat.h>

namespace {
// Reads the value as it lies in the store, without the unprotecting that EmailSettings::Load does,
// so tests can compare both forms.
QString stored(const QString &key) { return SettingsStore::GetSetting("Ombrix", "Email", key); }
// The whole settings file as text, to show that a password appears under no key at all. Gives an
// empty string if the file cannot be opened.
QString iniText()
{
    QFile f(QSettings(QSettings::IniFormat, QSettings::UserScope, "Ombrix", "Ombrix").fileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}

class EmailSettingsTest : public OmbrixTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp; a later change would come
    // too late for the base fixture.
    EmailSettingsTest() { openDatabase = false; }
};

TEST_F(EmailSettingsTest, MissingSectionReadsTheDefaultsAndWritesNothing)
{
    const EmailSettings s = EmailSettings::Load();
    EXPECT_FALSE(s.IsEmailEnabled());
    EXPECT_EQ(s.PortNumber, "25");
    EXPECT_EQ(s.ServerUsesSSL, "False");
    EXPECT_EQ(s.MessageRetriesEnabled, "True");
    EXPECT_EQ(s.MaxRetries, "3");
    EXPECT_EQ(s.RetryInterval, "60");
    EXPECT_EQ(s.ReplyToFullName, "Anonymous");
    EXPECT_EQ(s.ReplyToEmailAddress, EmailSettings::kPlaceholderReplyAddress);
    for (const QString &v : {s.EnforceLimits, s.FailureNotification, s.AlarmVerboseDescriptionEnabled})
        EXPECT_EQ(v, "True");
    // Load fills in defaults in memory only and leaves the store as it was.
    EXPECT_FALSE(SettingsStore::HasSetting("Ombrix", "Email", "PortNumber"));
    // Switches compare with the exact text True, so a lower-case value counts as off.
    EXPECT_FALSE(EmailSettings::IsOn("true"));
    EXPECT_TRUE(EmailSettings::IsOn("True"));
}

TEST_F(EmailSettingsTest, PasswordIsStoredProtectedAndReadsBack)
{
    EmailSettings s = EmailSettings::Load();
    s.ServerName = "mail.example.test";
    // Both kinds of quote are included because the text must survive the settings file unchanged.
    s.SenderPassword = "s3cret'pa\"ss";
    ASSERT_TRUE(s.Save());
    const QString atRest = stored("SenderPassword");
    EXPECT_FALSE(atRest.isEmpty());
    EXPECT_FALSE(atRest.contains("s3cret"));
    EXPECT_FALSE(iniText().contains("s3cret"));
    // Two saves of one password differ (a fresh nonce each time).
    ASSERT_TRUE(s.Save());
    EXPECT_NE(stored("SenderPassword"), atRest);
    const EmailSettings back = EmailSettings::Load();
    EXPECT_EQ(back.SenderPassword, "s3cret'pa\"ss");
    EXPECT_TRUE(back.passwordProtectedAtRest);

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(UserDataProtection::KeyFilePath()).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(UserDataProtection::KeyFilePath().startsWith(env().path("config")));
}

TEST_F(EmailSettingsTest, ClearOrForeignStoredPasswordIsTakenAsItIsUntilTheNextSave)
{
    // One flipped bit in the last byte keeps the text well formed but makes the protected value
    // fail its check.
    const QString tampered = [] {
        QByteArray b = QByteArray::fromBase64(UserDataProtection::Protect("other").toLatin1());
        b[b.size() - 1] = char(b.at(b.size() - 1) ^ 1);
        return QString::fromLatin1(b.toBase64());
    }();
    for (const QString &clear : {QStringLiteral("plain pass"), QStringLiteral("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo="), tampered}) {
        SettingsStore::SaveSetting("Ombrix", "Email", "SenderPassword", clear);
        EmailSettings s = EmailSettings::Load();
        // What cannot be unprotected is used as the password itself, and the flag reports it. The
        // next Save protects that same text.
        EXPECT_EQ(s.SenderPassword, clear);
        EXPECT_FALSE(s.passwordProtectedAtRest);
        ASSERT_TRUE(s.Save());
        EXPECT_NE(stored("SenderPassword"), clear);
        EXPECT_EQ(EmailSettings::Load().SenderPassword, clear);
    }
    EmailSettings empty;
    ASSERT_TRUE(empty.Save());
    // An empty password is stored as an empty value under an existing key, not in protected form.
    EXPECT_TRUE(SettingsStore::HasSetting("Ombrix", "Email", "SenderPassword"));
    EXPECT_EQ(stored("SenderPassword"), "");
    EXPECT_EQ(EmailSettings::Load().SenderPassword, "");
}

TEST_F(EmailSettingsTest, KeyFileOpenToOthersIsNotUsed)
{
    // Protected before the permissions are widened, while the key may still be used.
    const QString p = UserDataProtection::Protect("pw");
    ASSERT_TRUE(QFile::setPermissions(UserDataProtection::KeyFilePath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // Starts as true, so false afterwards proves that Unprotect set it.
    bool wasProtected = true;
    EXPECT_EQ(UserDataProtection::Unprotect(p, &wasProtected), p);
    EXPECT_FALSE(wasProtected);
    // Nor is it replaced: nothing is protected with a key others may have read.
    EXPECT_EQ(UserDataProtection::Protect("pw"), "");
}
