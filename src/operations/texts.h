/*
 * Holds the Japanese interface texts as inline constants, so that the source files including it
 * share one object for each text, plus two small functions for texts that take a value. Constants
 * with {address} in them are templates, and withaddress fills in a copy before such a text is
 * shown. Some outcomes have two wordings: a full sentence that tells the user what to do, and a
 * terse one whose name ends in log.
 */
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
// Covers both cases in one sentence, a folder and a file that is not on this computer, so it stays
// right whichever of them was dropped.
inline const QString droprefused = QStringLiteral("フォルダや、このパソコンにないファイルはドロップできません");
inline const QString nobootloader =
    QStringLiteral("ブートローダが起動されていません。起動してから再度実行してください。");

// The title of every file-open dialog.
inline const QString filedialogtitle = QStringLiteral("ファイルを選択");

// A text with "{address}" in it, that standing for the address as typed.
inline QString withaddress(QString text, const QString &address)
{
    // The text arrives by value, so the replacement changes a copy and the shared constant keeps
    // its placeholder for the next call. With "host:5555", connectedto becomes "host:5555に接続しました".
    // Each occurrence is replaced, and a text without the placeholder comes back as it was.
    return text.replace(QStringLiteral("{address}"), address);
}

// The connection operations.
inline const QString connectedto = QStringLiteral("{address}に接続しました");
inline const QString connecting = QStringLiteral("接続中");
inline const QString connected = QStringLiteral("接続しました");
inline const QString connectfailed = QStringLiteral("接続できませんでした");
inline const QString disconnected = QStringLiteral("切断しました");

// The connection helpers: the device list, the switch to Wi-Fi and pairing.
inline const QString devicelist = QStringLiteral("端末一覧");
inline const QString choosedevice = QStringLiteral("端末を選択");
inline const QString refresh = QStringLiteral("更新");
inline const QString select = QStringLiteral("選択");
inline const QString wifi = QStringLiteral("Wi-Fiで接続");
inline const QString pairing = QStringLiteral("ペアリング");
inline const QString qrcode = QStringLiteral("QRコード");
inline const QString pairingaddress = QStringLiteral("アドレス");
inline const QString pairingcode = QStringLiteral("コード");
inline const QString nodevices =
    QStringLiteral("端末が見つかりません。USBケーブルで接続し、端末でUSBデバッグを許可してください。");
// This and the next two are short state words; each has a longer help text below that tells the
// user how to get out of that state.
inline const QString unauthorized = QStringLiteral("未許可");
inline const QString offline = QStringLiteral("オフライン");
inline const QString nopermissions = QStringLiteral("権限なし");
inline const QString unauthorizedhelp =
    QStringLiteral("端末でUSBデバッグが許可されていません。端末の画面の確認で「許可」を押してから、更新してください。");
inline const QString offlinehelp =
    QStringLiteral("端末がオフラインです。ケーブルを挿し直すか、端末のUSBデバッグを入れ直してから、更新してください。");
// The order of the steps matters: a new group membership counts only from the next login, and the
// device rules are applied when the cable is plugged in, so replugging comes last.
inline const QString nopermissionshelp =
    QStringLiteral("この端末を使う権限がありません。android-sdk-platform-tools-commonを導入し、ユーザーをplugdevグル"
                   "ープに入れてログインし直してから、ケーブルを挿し直してください。");
// For a state without a help text of its own. The {state} placeholder is not one that withaddress
// knows, so it needs its own replacement before the text is shown.
inline const QString notreadyhelp =
    QStringLiteral("端末の準備ができていません（{state}）。端末の画面を確認してから、更新してください。");
inline const QString choosefromlist = QStringLiteral("端末一覧で端末を選んでから実行してください");
inline const QString nowifi =
    QStringLiteral("端末がWi-Fiに接続されていません。端末をWi-Fiに接続してから再度実行してください。");
inline const QString nowifilog = QStringLiteral("Wi-Fiアドレスの取得失敗");
inline const QString tcpipfailed =
    QStringLiteral("端末をWi-Fi接続に切り替えられませんでした。接続が切断されている可能性があります。");
inline const QString tcpipfailedlog = QStringLiteral("Wi-Fi接続への切り替え失敗");
inline const QString badcode = QStringLiteral("6桁のペアリングコードを入力してください");
// Pairing alone makes no connection, so the text sends the user on to connect. It names the
// address and port on the wireless debugging screen because adb's pairing port is a different one.
inline const QString paired = QStringLiteral(
    "ペアリングしました。端末の「ワイヤレスデバッグ」に表示されているIPアドレスとポートで接続してください。");
// A template, as is pairfailedlog: without withaddress the entry would show the literal
// "{address}".
inline const QString pairedlog = QStringLiteral("{address}とペアリング成功");
inline const QString pairfailed = QStringLiteral("ペアリングできませんでした。");
inline const QString pairfailedlog = QStringLiteral("{address}とペアリング失敗");
// The pair command came with Platform-Tools 30; an older adb does not know it, so trying again
// cannot help.
inline const QString pairunsupported = QStringLiteral("ペアリングにはPlatform-Tools 30以降のadbが必要です。");

inline const QString qrhelp =
    QStringLiteral("端末の「ワイヤレスデバッグ」→「QRコードでデバイスをペア設定」で読み取ってください");
// This and the next two texts name successive stages of pairing by QR code: waiting for the phone
// to scan, pairing, then looking for the address to connect to.
inline const QString qrwaiting = QStringLiteral("端末の読み取りを待っています");
inline const QString qrpairing = QStringLiteral("ペアリング中");
inline const QString qrlooking = QStringLiteral("接続先を探しています");
// With a QR code the user types no address; the phone is found through mDNS, so without it this
// way of pairing cannot work.
inline const QString nomdns = QStringLiteral("adbのmDNSが使えないため、QRコードでペアリングできません。");
inline const QString qrtimeout =
    QStringLiteral("時間内にペアリングできませんでした。もう一度QRコードを表示してやり直してください。");

// Long transfers: their display, its stop, and app bundles.
inline const QString stop = QStringLiteral("中止");
inline const QString stopped = QStringLiteral("中止しました");
inline const QString elapsed = QStringLiteral("経過");
// Only the word itself: unpackingtext adds the space and the percentage, as in "展開中 45%".
inline const QString unpacking = QStringLiteral("展開中");
inline const QString bundlefilter = QStringLiteral("アプリのバンドル");
inline const QString bundlenotzip = QStringLiteral("アプリのバンドルとして開けません。ZIPファイルではないか、壊れています。");
inline const QString bundlenoapk = QStringLiteral("バンドルの中にAPKファイルがありません。");
inline const QString bundleencrypted = QStringLiteral("暗号化されたバンドルはインストールできません。");
// An entry such as "../x", or a link leading elsewhere, could put files outside the folder the
// bundle is unpacked into, so the whole bundle is refused and not just that entry.
inline const QString bundleoutside =
    QStringLiteral("バンドルにフォルダの外を指すパスやリンクが含まれているため、インストールできません。");
inline const QString bundlemanifest = QStringLiteral("XAPKのmanifest.jsonが正しくないため、インストールできません。");
// The limit is spelled out in the sentence, and it concerns the unpacked size, not that of the
// bundle file. A change to the limit has to be made here as well.
inline const QString bundletoolarge = QStringLiteral("展開すると8GBを超えるバンドルはインストールできません。");
inline const QString bundlenospace = QStringLiteral("一時フォルダの空き容量が足りないため、バンドルを展開できません。");
// A failure text despite its name; the word for unpacking in progress is the constant unpacking.
inline const QString bundleunpacking = QStringLiteral("バンドルを展開できませんでした。ファイルが壊れている可能性があります。");

// The phone's apps: the list to choose from, and the way back from a force-uninstall or a disable. The three
// package operations' button texts serve both front-ends.
inline const QString uninstall = QStringLiteral("アンインストール");
inline const QString forceuninstall = QStringLiteral("強制アンインストール");
inline const QString forcedisable = QStringLiteral("強制無効化");
inline const QString applist = QStringLiteral("アプリ一覧");
inline const QString chooseapp = QStringLiteral("アプリを選択");
inline const QString enable = QStringLiteral("有効化");
inline const QString restore = QStringLiteral("復元");
// This mark and the next bring their own full-width brackets, so the text they are joined to needs
// none.
inline const QString appdisabled = QStringLiteral("（無効）");
inline const QString appremoved = QStringLiteral("（削除済み）");
inline const QString noapps = QStringLiteral("アプリが見つかりません");
inline const QString appsfailed = QStringLiteral("アプリ一覧を取得できませんでした。接続が切断されている可能性があります。");
inline const QString selectapp = QStringLiteral("アプリを選択してください");

// The adb folder of the settings: the button (the classic one adds "…"), its dialog and what it answers.
inline const QString adbfolder = QStringLiteral("adbの場所");
inline const QString adbfolderdialog = QStringLiteral("adbのフォルダーを選択");
inline const QString noadbinfolder = QStringLiteral("このフォルダーにはadbがありません");
inline const QString adbnotrunnable = QStringLiteral("このフォルダーのadbを実行できませんでした");
inline QString adbinuse(const QString &path, const QString &versionline)
{
    // The version goes on a third line only when there is one: "/x/adb" with "v1" gives the
    // heading, "/x/adb" and "v1", while an empty version line leaves no blank line at the end.
    return QStringLiteral("次のadbを使います\n") + path +
           (versionline.isEmpty() ? QString() : QLatin1Char('\n') + versionline);
}
// The chosen folder is lost only for the next start; the text does not say that the choice failed
// for the present run.
inline const QString adbfoldernotkept = QStringLiteral("tarvex.iniに書き込めないため、次の起動では使われません");

// The status line's idle text (classic).
inline const QString idle = QStringLiteral("待機中");

} // namespace tarvex::operations::texts
