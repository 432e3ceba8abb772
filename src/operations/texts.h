#pragma once

#include <QString>

// The texts that several operations, or both front-ends, show: each is written here once.
namespace tarvex::operations::texts {

// Refusals of the handlers.
inline const QString notconnected = QStringLiteral("接続されていないため実行できません");
inline const QString alreadyconnected = QStringLiteral("すでに接続されています");
inline const QString alreadydisconnected = QStringLiteral("すでに切断されています");
inline const QString disconnectedcannotrun = QStringLiteral("切断されているため実行できません");
inline const QString noaddress = QStringLiteral("アドレスを入力してください");
inline const QString nopackagename = QStringLiteral("パッケージ名を入力してください");
inline const QString choosefile = QStringLiteral("ファイルを選択してください");
inline const QString nofilechosen = QStringLiteral("ファイルが選択されていません");
inline const QString nobootloader = QStringLiteral("ブートローダが起動されていません。起動してから再度実行してください。");

// The title of every file-open dialog.
inline const QString filedialogtitle = QStringLiteral("ファイルを選択");

// The connection operations; "{address}" stands for the address as typed.
inline QString connectedto(const QString &address)
{
    return address + QStringLiteral("に接続しました");
}
inline const QString connected = QStringLiteral("接続しました");
inline const QString connectfailed = QStringLiteral("接続できませんでした");
inline const QString disconnected = QStringLiteral("切断しました");

// The status line's idle text (classic).
inline const QString idle = QStringLiteral("待機中");

} // namespace tarvex::operations::texts
