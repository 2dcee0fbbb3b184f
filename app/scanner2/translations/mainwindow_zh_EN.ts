<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
        <translation>Scan to...</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>prompt</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Prompt</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Multi-column display</translation>
    </message>
    <message>
        <source>Move To...</source>
        <translation>Move to...</translation>
    </message>
    <message>
        <source>Insert files</source>
        <translation>Insert file</translation>
    </message>
    <message>
        <source>Please go to 'Menu Bar -&gt;Scan' to select a device</source>
        <translation>Please go to 'Menu Bar -&gt;Scan' to select a device</translation>
    </message>
    <message>
        <source>Device %1 is open</source>
        <translation>Device %1 is open</translation>
    </message>
    <message>
        <source>Device is Running!
Please finish scanning first.</source>
        <translation>Device is Running!
Please finish scanning first.</translation>
    </message>
    <message>
        <source>There are pictures that have not been saved.
Are you sure to close?</source>
        <translation>There are pictures that have not been saved.
Are you sure to close?</translation>
    </message>
    <message>
        <source>Are you sure to close?</source>
        <translation>Are you sure to close?</translation>
    </message>
    <message>
        <source>The language switch is successful and takes effect the next time the software is started!</source>
        <translation>The language switch is successful and takes effect the next time the software is started!</translation>
    </message>
    <message>
        <source>Document missing! It would be deleted or renamed.</source>
        <translation>Document missing! It would be deleted or renamed.</translation>
    </message>
    <message>
        <source>about %1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>&lt;p&gt;DriverVer: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Version: %1&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>DeviceUser</name>
    <message>
        <source>Prompt</source>
        <translation>Prompt</translation>
    </message>
    <message>
        <source>Scanner not found!</source>
        <translation>Scanner not found!</translation>
    </message>
    <message>
        <source>Select log file path</source>
        <translation>Select log file path</translation>
    </message>
    <message>
        <source>text(*.txt)</source>
        <translation>text(*.txt)</translation>
    </message>
</context>
<context>
    <name>Dialog_AbnormalImage</name>
    <message>
        <source>Dialog</source>
        <translation>Abnormal image</translation>
    </message>
    <message>
        <source>Reserve</source>
        <translation>Reserve</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
</context>
</TS>
