/*
 * Builds the extra Japanese lines that go under the text of a failure's box. reasonline() looks
 * the reason's code up in a fixed table and falls back to adb's own message, while clashin()
 * searches a command's output for a server clash, which withclash() then appends by way of
 * clashline().
 */
#include "operations/failurereasons.h"

#include "operations/texts.h"

namespace tarvex::operations {

namespace {

struct Explanation
{
    QLatin1String code;
    QString text;
};

// clang-format off
const QString nospace = QStringLiteral("端末の空き容量が足りません");

// Must stay below nospace, which two rows copy: within one file such objects are set up in the
// order of their definitions. Codes are compared whole, so the order of the rows has no effect.
const Explanation explanations[] = {
    {QLatin1String("INSTALL_FAILED_VERSION_DOWNGRADE"), QStringLiteral("端末にもっと新しいバージョンがインストールされています")},
    {QLatin1String("INSTALL_FAILED_UPDATE_INCOMPATIBLE"), QStringLiteral("同じ名前で署名の違うアプリがインストールされています")},
    {QLatin1String("INSTALL_FAILED_INSUFFICIENT_STORAGE"), nospace},
    {QLatin1String("INSTALL_FAILED_NO_MATCHING_ABIS"), QStringLiteral("端末のCPUに対応していないアプリです")},
    {QLatin1String("INSTALL_FAILED_OLDER_SDK"), QStringLiteral("端末のAndroidのバージョンが古すぎます")},
    {QLatin1String("INSTALL_FAILED_DEPRECATED_SDK_VERSION"), QStringLiteral("古いAndroid向けのアプリのため、この端末には入れられません")},
    {QLatin1String("INSTALL_FAILED_TEST_ONLY"), QStringLiteral("テスト用のアプリのため、インストールできません")},
    {QLatin1String("INSTALL_FAILED_INVALID_APK"), QStringLiteral("APKファイルが壊れているか、正しくありません")},
    {QLatin1String("INSTALL_FAILED_ALREADY_EXISTS"), QStringLiteral("すでにインストールされています")},
    {QLatin1String("INSTALL_FAILED_USER_RESTRICTED"), QStringLiteral("端末でインストールが許可されませんでした")},
    {QLatin1String("No space left on device"), nospace},
    {QLatin1String("Permission denied"), QStringLiteral("ファイルの読み書きが許可されていません")},
    {QLatin1String("No such file or directory"), QStringLiteral("ファイルか送り先のフォルダが見つかりません")},
    {QLatin1String("Read-only file system"), QStringLiteral("送り先は書き込みできません")},
};
// clang-format on

} // namespace

QString reasonline(const adbcommands::FailureReason &reason)
{
    // INSTALL_FAILED_TEST_ONLY, for example, is followed by its explanation in full-width
    // brackets, and adb's message is then left out even when there is one.
    const QString start = QStringLiteral("原因: ") + reason.code;
    for (const Explanation &explanation : explanations)
        if (reason.code == explanation.code)
            return start + QStringLiteral("（") + explanation.text + QStringLiteral("）");
    // A code without an explanation: as adb wrote it.
    return reason.message.isEmpty() ? start : start + QStringLiteral(": ") + reason.message;
}

QString clashline(const adbcommands::ServerClash &clash)
{
    // With "41" as the server the line says バージョン41; with an empty one it says 別のバージョン.
    const QString version =
        clash.server.isEmpty() ? QStringLiteral("別のバージョン") : QStringLiteral("バージョン") + clash.server;
    return QStringLiteral("adbの衝突: 別のプログラムが") + version +
           QStringLiteral("のadbを使っています（adbのWi-Fi接続は切断されました。そのプログラムを閉じるか、設定の「") +
           texts::adbfolder + QStringLiteral("」で同じadbを選んでください）");
}

// Joins both streams with a line break, so that the last line of one and the first line of the
// other cannot run together.
std::optional<adbcommands::ServerClash> clashin(const platform::CommandResult &result)
{
    // adb's line is ASCII, so the output's own encoding reads it as well as UTF-8 would.
    return adbcommands::serverclash(result.output + QLatin1Char('\n') + QString::fromUtf8(result.rawErrors));
}

QString withclash(const QString &text, const std::optional<adbcommands::ServerClash> &clash)
{
    return clash ? text + QLatin1Char('\n') + clashline(*clash) : text;
}

} // namespace tarvex::operations
