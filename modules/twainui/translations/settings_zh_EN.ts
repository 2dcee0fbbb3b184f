<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>zt_settingdialog</name>
    <message>
        <source>about...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>configuration scheme management</source>
        <translation>Configuration schemes</translation>
    </message>
    <message>
        <source>custom tone curve</source>
        <translation>Custom tone curve</translation>
    </message>
    <message>
        <source>regional crop</source>
        <translation>Crop area</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Prompt</translation>
    </message>
    <message>
        <source>The funtion is unsupported</source>
        <translation>This function is not supported</translation>
    </message>
    <message>
        <source>This function may cause a decrease in the speed of drawing.</source>
        <translation>This function may slow down image output.</translation>
    </message>
    <message>
        <source>existing configuration scheme</source>
        <translation>Existing schemes</translation>
    </message>
    <message>
        <source>Add new</source>
        <translation>Add new</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Delete all</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>The current parameter settings are inconsistent with the configuration scheme '%1'. To use the configuration scheme '%1' parameters, please click the restore button</source>
        <translation>The current settings differ from the scheme '%1'. To use the settings of the scheme '%1', click Restore</translation>
    </message>
    <message>
        <source>Add new scheme</source>
        <translation>Add new scheme</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>The configuration scheme already exists</source>
        <translation>This scheme already exists</translation>
    </message>
    <message>
        <source>be sure to delete the configuration</source>
        <translation>Delete scheme</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the configuration &quot;</source>
        <translation>Do you really want to delete the scheme &quot;</translation>
    </message>
    <message>
        <source>&quot; ?</source>
        <translation>&quot;?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the configuration?</source>
        <translation>Do you really want to delete all schemes?</translation>
    </message>
    <message>
        <source>about </source>
        <translation>About </translation>
    </message>
    <message>
        <source>&lt;p&gt;Device model: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Device model: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Driver version: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Driver version: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Firmware number: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Firmware version: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Serial number: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Serial number: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Roller count: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Roller count: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;History count: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Total pages scanned: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Initial startup time: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;First start-up: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Not supported</source>
        <translation>Not supported</translation>
    </message>
</context>
<context>
    <name>Dialog_Input</name>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>The content can not be empty</source>
        <translation>The text must not be empty</translation>
    </message>
</context>
</TS>
