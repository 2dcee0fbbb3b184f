<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>act_traCN</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>act_Vietnam</source>
        <translation>Việt nam</translation>
    </message>
    <message>
        <source>act_acquireInto</source>
        <translation>扫描到...</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>多列显示</translation>
    </message>
    <message>
        <source>Move To...</source>
        <translation>移动到...</translation>
    </message>
    <message>
        <source>Insert files</source>
        <translation>插入文件</translation>
    </message>
    <message>
        <source>Please go to 'Menu Bar -&gt;Scan' to select a device</source>
        <translation>请到“菜单栏-&gt;扫描”中选择设备</translation>
    </message>
    <message>
        <source>Device %1 is open</source>
        <translation>设备 %1 已打开</translation>
    </message>
    <message>
        <source>Device is Running!
Please finish scanning first.</source>
        <translation>设备正在运行！
请先结束扫描。</translation>
    </message>
    <message>
        <source>There are pictures that have not been saved.
Are you sure to close?</source>
        <translation>有图片尚未保存。
确定要关闭吗？</translation>
    </message>
    <message>
        <source>Are you sure to close?</source>
        <translation>确定要关闭吗？</translation>
    </message>
    <message>
        <source>The language switch is successful and takes effect the next time the software is started!</source>
        <translation>语言切换成功，下次启动软件时生效！</translation>
    </message>
    <message>
        <source>Document missing! It would be deleted or renamed.</source>
        <translation>文档缺失！可能已被删除或重命名。</translation>
    </message>
    <message>
        <source>about %1</source>
        <translation>关于%1</translation>
    </message>
    <message>
        <source>&lt;p&gt;DriverVer: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;版本：%1&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>DeviceUser</name>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Scanner not found!</source>
        <translation>未找到扫描仪！</translation>
    </message>
    <message>
        <source>Select log file path</source>
        <translation>选择日志文件路径</translation>
    </message>
    <message>
        <source>text(*.txt)</source>
        <translation>文本(*.txt)</translation>
    </message>
</context>
<context>
    <name>Dialog_AbnormalImage</name>
    <message>
        <source>Dialog</source>
        <translation>异常图像</translation>
    </message>
    <message>
        <source>Reserve</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>丢弃</translation>
    </message>
</context>
</TS>
