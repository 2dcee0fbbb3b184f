<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of libWexaTwainUI's scan progress, device, backend and TWAIN source dialogs, message box, device menu, settings placeholder and default scheme name. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>Dialog_Source_Select</name>
    <message>
        <source>Select source</source>
        <translation>选择源</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
        <translation>加载库失败</translation>
    </message>
    <message>
        <source>Find function failed</source>
        <translation>查找函数失败</translation>
    </message>
</context>
<context>
    <name>Dialog_Twain_Source_Select</name>
    <message>
        <source>Select source</source>
        <translation>选择源</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
        <translation>选择设备</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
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
        <translation>扫描状态</translation>
    </message>
    <message>
        <source>start scanning</source>
        <translation>开始扫描...</translation>
    </message>
    <message>
        <source>Start scan...</source>
        <translation>开始扫描...</translation>
    </message>
    <message>
        <source>image recived:</source>
        <translation>接收图片:</translation>
    </message>
    <message>
        <source>stop scanning</source>
        <translation>停止扫描...</translation>
    </message>
    <message>
        <source>Scan completed</source>
        <translation>扫描完成</translation>
    </message>
    <message>
        <source>Total scanned images: %1</source>
        <translation>总计图片扫描数:%1</translation>
    </message>
    <message>
        <source>Cancel Scan</source>
        <translation>取消扫描</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>完成扫描</translation>
    </message>
    <message>
        <source>Scan cancelled</source>
        <translation>扫描已取消</translation>
    </message>
    <message>
        <source>Paper jam at sheet %1</source>
        <translation>第 %1 张纸卡纸</translation>
    </message>
    <message>
        <source>Paper jam</source>
        <translation>卡纸</translation>
    </message>
    <message>
        <source>The document feeder is empty</source>
        <translation>进纸器中没有纸张</translation>
    </message>
    <message>
        <source>The scanner cover is open</source>
        <translation>扫描仪盖板已打开</translation>
    </message>
    <message>
        <source>The scanner does not answer</source>
        <translation>扫描仪没有响应</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>Double feed detected at sheet %1</source>
        <translation>第 %1 张纸检测到双张进纸</translation>
    </message>
    <message>
        <source>Double feed detected</source>
        <translation>检测到双张进纸</translation>
    </message>
    <message>
        <source>Scan stopped: %1 (%2)</source>
        <translation>扫描已停止:%1 (%2)</translation>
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
        <translation>默认设置</translation>
    </message>
</context>
<context>
    <name>device_menu</name>
    <message>
        <source>no device</source>
        <translation>未检测到扫描仪</translation>
    </message>
</context>
<context>
    <name>zt_settingdialog</name>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
</context>
</TS>
