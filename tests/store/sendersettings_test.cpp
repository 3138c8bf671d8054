/*
 * Checks how the sender's details pass through the settings file, in both directions. One test
 * writes the file by hand and reads it with readSender, another stores a Sender with writeSender
 * and reads back both the value and the raw file, and the last feeds storedPostalCode directly. In
 * the first two, the TestProfile is constructed before the settings are touched.
 */
#include "store/appsettings.h"
#include "store/sendersettings.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace store;

namespace {

QString settingsFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kobaltia"),
                     AppSettings::applicationKey())
        .fileName();
}

// A failed ASSERT here returns from this helper only; the calling test carries on with no file
// written.
void writeByHand(const QByteArray &text)
{
    const QString file = settingsFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(text);
}

} // namespace

TEST(SenderSettings, HandWrittenValuesAreReadAsWritten)
{
    TestProfile profile;
    // The comma in Address1 is unquoted, and a backslash followed by n in JointNames must come
    // back as a line break. Blanks around the equals sign and at the line end are dropped, while
    // the wide space inside Name stays.
    writeByHand("[Font]\nFontSize=12\n\n"
                "[Sender]\n"
                "Name=山田　太郎\n"
                "JointNames=花子\\n一郎\n"
                "PostalCode=100-8994\n"
                "Address1=東京都千代田区霞が関1-2-3, 4F\n"
                "Address2 = ハルニレマンション101号  \n"
                "Phone=03-1234-5678\n");
    const Sender sender = readSender(AppSettings());
    EXPECT_EQ(sender.name, QStringLiteral("山田　太郎"));
    EXPECT_EQ(sender.jointNames, QStringLiteral("花子\n一郎"));
    EXPECT_EQ(sender.postalCode, QStringLiteral("100-8994"));
    EXPECT_EQ(sender.address1, QStringLiteral("東京都千代田区霞が関1-2-3, 4F"));
    EXPECT_EQ(sender.address2, QStringLiteral("ハルニレマンション101号"));
    EXPECT_EQ(sender.phone, QStringLiteral("03-1234-5678"));
    EXPECT_FALSE(sender.isEmpty());
}

TEST(SenderSettings, NoSectionIsNoSenderAndWhatIsWrittenReadsBack)
{
    TestProfile profile;
    EXPECT_TRUE(readSender(AppSettings()).isEmpty());

    Sender sender;
    sender.name = QStringLiteral("鈴木　一");
    sender.jointNames = QStringLiteral("美智子\n健");
    sender.postalCode = QStringLiteral("060-0001");
    // Semicolons and double quotes have a meaning of their own in INI files, so this value and the
    // next must survive being written and read.
    sender.address1 = QStringLiteral("北海道札幌市中央区北一条西2-1; 3階");
    sender.address2 = QStringLiteral("\"コーポ\" 2号");
    sender.phone = QStringLiteral("011-123-4567");
    {
        AppSettings settings;
        writeSender(settings, sender);
    }
    EXPECT_EQ(readSender(AppSettings()), sender);
    // Every key lands in the [Sender] section under its own name.
    QFile ini(settingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[Sender]")));
    for (const char *key : {"Name=", "JointNames=", "PostalCode=", "Address1=", "Address2=", "Phone="})
        EXPECT_TRUE(text.contains(QLatin1StringView(key))) << key;
}

TEST(SenderSettings, PostalCodesAreStoredWithAHyphen)
{
    const struct {
        const char *typed;
        // Blank input is accepted and gives an empty string, while nullopt means the text was
        // refused, as with six or eight digits.
        std::optional<QString> stored;
    } cases[] = {
        {"1234567", QStringLiteral("123-4567")},
        {"123-4567", QStringLiteral("123-4567")},
        {"１２３４５６７", QStringLiteral("123-4567")},
        {"１２３－４５６７", QStringLiteral("123-4567")},
        {" 123-4567 ", QStringLiteral("123-4567")},
        {"", QString()},
        {"   ", QString()},
        {"123456", std::nullopt},
        {"12345678", std::nullopt},
        {"123-456a", std::nullopt},
        {"---", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(storedPostalCode(QString::fromUtf8(c.typed)), c.stored) << c.typed;
}
