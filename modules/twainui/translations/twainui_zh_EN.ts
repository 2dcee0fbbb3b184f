<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of libWexaTwainUI's scan progress, device, backend and TWAIN source dialogs, message box, device menu, settings placeholder and default scheme name. -->
<TS version="2.1" language="en_US">
<context>
    <name>Dialog_Source_Select</name>
    <message>
        <source>Select source</source>
        <translation>Select source</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Load library failed</source>
        <translation>Load library failed</translation>
    </message>
    <message>
        <source>Find function failed</source>
        <translation>Find function failed</translation>
    </message>
</context>
<context>
    <name>Dialog_Twain_Source_Select</name>
    <message>
        <source>Select source</source>
        <translation>Select source</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Dialog_device_select</name>
    <message>
        <source>Dialog</source>
        <translation>Select device</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Dialog_progress_ui</name>
    <message>
        <source>Dialog</source>
        <translation>Scan status</translation>
    </message>
    <message>
        <source>start scanning</source>
        <translation>Start scanning...</translation>
    </message>
    <message>
        <source>Start scan...</source>
        <translation>Start scan...</translation>
    </message>
    <message>
        <source>image recived:</source>
        <translation>Image recived:</translation>
    </message>
    <message>
        <source>stop scanning</source>
        <translation>Stop scanning...</translation>
    </message>
    <message>
        <source>Scan completed</source>
        <translation>Scan completed</translation>
    </message>
    <message>
        <source>Total scanned images: %1</source>
        <translation>Total scanned images: %1</translation>
    </message>
    <message>
        <source>Cancel Scan</source>
        <translation>Cancel Scan</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Finish Scan</translation>
    </message>
    <message>
        <source>Scan cancelled</source>
        <translation>Scan cancelled</translation>
    </message>
    <message>
        <source>Paper jam at sheet %1</source>
        <translation>Paper jam at sheet %1</translation>
    </message>
    <message>
        <source>Paper jam</source>
        <translation>Paper jam</translation>
    </message>
    <message>
        <source>The document feeder is empty</source>
        <translation>The document feeder is empty</translation>
    </message>
    <message>
        <source>The scanner cover is open</source>
        <translation>The scanner cover is open</translation>
    </message>
    <message>
        <source>The scanner does not answer</source>
        <translation>The scanner does not answer</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Double feed detected at sheet %1</source>
        <translation>Double feed detected at sheet %1</translation>
    </message>
    <message>
        <source>Double feed detected</source>
        <translation>Double feed detected</translation>
    </message>
    <message>
        <source>Scan stopped: %1 (%2)</source>
        <translation>Scan stopped: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>Manager</name>
    <message>
        <source>Prompt</source>
        <translation>Prompt</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>default_setting</source>
        <translation>Default configuration</translation>
    </message>
</context>
<context>
    <name>device_menu</name>
    <message>
        <source>no device</source>
        <translation>No scanner detected</translation>
    </message>
</context>
<context>
    <name>zt_settingdialog</name>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
