<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>enabling automatic saving</source>
        <translation>Auto save enabled</translation>
    </message>
    <message>
        <source>cancel auto save</source>
        <translation>Auto save cancelled</translation>
    </message>
    <message>
        <source>modified, save it?</source>
        <translation>The image has been modified. Save it?</translation>
    </message>
    <message>
        <source>Please select at least one picture before export</source>
        <translation>Please select at least one image before exporting</translation>
    </message>
    <message>
        <source>Open images</source>
        <translation>Open image</translation>
    </message>
    <message>
        <source>Insert images</source>
        <translation>Insert image</translation>
    </message>
    <message>
        <source>There are pictures that have not been saved.
Are you sure to close this image?</source>
        <translation>There are images that have not been saved.
Are you sure you want to close this image?</translation>
    </message>
    <message>
        <source>There are pictures that have not been saved.
Are you sure to close all images?</source>
        <translation>There are images that have not been saved.
Are you sure you want to close all images?</translation>
    </message>
    <message>
        <source>Are you sure to delete selected file?</source>
        <translation>Are you sure to delete the selected file completely?</translation>
    </message>
    <message>
        <source>These files cannot be read and were not added:</source>
        <translation>These files cannot be read and were not added:</translation>
    </message>
</context>
<context>
    <name>Dialog_SaveMessageBox</name>
    <message>
        <source>Dialog</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>Yes to All</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>save, do not remind again</source>
        <translation>Save, do not ask again</translation>
    </message>
    <message>
        <source>modified, save it?</source>
        <translation>The image has been modified. Save it?</translation>
    </message>
</context>
</TS>
