/*
 * Returns fixed Japanese interface texts, one per function, from string data laid down at compile
 * time; only connectedto builds its text from an argument.
 */
#include "operations/texts.h"

namespace tarvex::operations::texts {

QString notconnected()
{
    return QStringLiteral("接続されていないため実行できません");
}
QString alreadyconnected()
{
    return QStringLiteral("すでに接続されています");
}
QString alreadydisconnected()
{
    return QStringLiteral("すでに切断されています");
}
QString disconnectedcannotrun()
{
    return QStringLiteral("切断されているため実行できません");
}
QString noaddress()
{
    return QStringLiteral("アドレスを入力してください");
}
QString nopackagename()
{
    return QStringLiteral("パッケージ名を入力してください");
}
QString choosefile()
{
    return QStringLiteral("ファイルを選択してください");
}
QString nofilechosen()
{
    return QStringLiteral("ファイルが選択されていません");
}
QString nobootloader()
{
    return QStringLiteral("ブートローダが起動されていません。起動してから再度実行してください。");
}

QString filedialogtitle()
{
    return QStringLiteral("ファイルを選択");
}

QString connectedto(const QString &address)
{
    // The address goes in front unchanged and unchecked: "host:5555" gives "host:5555に接続しました",
    // while an empty address would leave a sentence that starts with the particle, so callers need
    // a filled one.
    return address + QStringLiteral("に接続しました");
}
QString connected()
{
    return QStringLiteral("接続しました");
}
QString connectfailed()
{
    return QStringLiteral("接続できませんでした");
}
QString disconnected()
{
    return QStringLiteral("切断しました");
}

QString idle()
{
    return QStringLiteral("待機中");
}

} // namespace tarvex::operations::texts
