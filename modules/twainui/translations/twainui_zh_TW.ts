<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of libWexaTwainUI's scan progress, device, backend and TWAIN source dialogs, message box, device menu, settings placeholder and default scheme name. -->
<TS version="2.1" language="zh_TW">
<context>
    <name>Dialog_Source_Select</name>
    <message>
        <source>Select source</source>
        <translation>選擇來源</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Load library failed</source>
        <translation>載入程式庫失敗</translation>
    </message>
    <message>
        <source>Find function failed</source>
        <translation>尋找函式失敗</translation>
    </message>
</context>
<context>
    <name>Dialog_Twain_Source_Select</name>
    <message>
        <source>Select source</source>
        <translation>選擇來源</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>Dialog_device_select</name>
    <message>
        <source>Dialog</source>
        <translation>選擇裝置</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>Dialog_progress_ui</name>
    <message>
        <source>Dialog</source>
        <translation>掃描狀態</translation>
    </message>
    <message>
        <source>start scanning</source>
        <translation>開始掃描...</translation>
    </message>
    <message>
        <source>Start scan...</source>
        <translation>開始掃描...</translation>
    </message>
    <message>
        <source>image recived:</source>
        <translation>接收圖片:</translation>
    </message>
    <message>
        <source>stop scanning</source>
        <translation>停止掃描...</translation>
    </message>
    <message>
        <source>Scan completed</source>
        <translation>掃描完成</translation>
    </message>
    <message>
        <source>Total scanned images: %1</source>
        <translation>總計圖片掃描數:%1</translation>
    </message>
    <message>
        <source>Cancel Scan</source>
        <translation>取消掃描</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>完成掃描</translation>
    </message>
    <message>
        <source>Scan cancelled</source>
        <translation>掃描已取消</translation>
    </message>
    <message>
        <source>Paper jam at sheet %1</source>
        <translation>第 %1 張紙卡紙</translation>
    </message>
    <message>
        <source>Paper jam</source>
        <translation>卡紙</translation>
    </message>
    <message>
        <source>The document feeder is empty</source>
        <translation>進紙器中沒有紙張</translation>
    </message>
    <message>
        <source>The scanner cover is open</source>
        <translation>掃描器蓋板已開啟</translation>
    </message>
    <message>
        <source>The scanner does not answer</source>
        <translation>掃描器沒有回應</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>記憶體不足</translation>
    </message>
    <message>
        <source>Double feed detected at sheet %1</source>
        <translation>第 %1 張紙偵測到雙張進紙</translation>
    </message>
    <message>
        <source>Double feed detected</source>
        <translation>偵測到雙張進紙</translation>
    </message>
    <message>
        <source>Scan stopped: %1 (%2)</source>
        <translation>掃描已停止:%1 (%2)</translation>
    </message>
</context>
<context>
    <name>Manager</name>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>default_setting</source>
        <translation>預設設定</translation>
    </message>
</context>
<context>
    <name>device_menu</name>
    <message>
        <source>no device</source>
        <translation>未偵測到掃描器</translation>
    </message>
</context>
<context>
    <name>zt_settingdialog</name>
    <message>
        <source>ok</source>
        <translation>確定</translation>
    </message>
</context>
</TS>
