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
        <source>Opening the scanner...</source>
        <translation>Opening the scanner...</translation>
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
    <message>
        <source>cache path folder limit:%1</source>
        <translation>Cache folder cannot be written: %1</translation>
    </message>
    <message>
        <source>aquireinto folder limit:%1</source>
        <translation>Target folder cannot be written: %1</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Detected that there is less than 1GB of disk space. Do you want to continue?</source>
        <translation>Detected that there is less than 1GB of disk space. Do you want to continue?</translation>
    </message>
    <message>
        <source>Already exist images in image list.
Do you want to clear?</source>
        <translation>Already exist images in image list.
Do you want to clear?</translation>
    </message>
    <message>
        <source>Clear, then start scan</source>
        <translation>Clear, then start scan</translation>
    </message>
    <message>
        <source>Do NOT clear, then start scan</source>
        <translation>Do NOT clear, then start scan</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Device is offline</source>
        <translation>Device is offline</translation>
    </message>
    <message>
        <source>Open failed</source>
        <translation>Open failed</translation>
    </message>
    <message>
        <source>The Device has reached roller life</source>
        <translation>The Device has reached roller life</translation>
    </message>
    <message>
        <source>confirm operation</source>
        <translation>Confirm operation</translation>
    </message>
    <message>
        <source>are you sure to clear the roller count?</source>
        <translation>Are you sure to clear the roller count?</translation>
    </message>
    <message>
        <source>Roller scanned count reset failed.</source>
        <translation>Roller scanned count reset failed.</translation>
    </message>
    <message>
        <source>Roller scanned count has been set to 0.</source>
        <translation>Roller scanned count has been set to 0.</translation>
    </message>
    <message>
        <source>Page not saved: %1 (%2)</source>
        <translation>Page not saved: %1 (%2)</translation>
    </message>
    <message>
        <source>%1 page(s) of this scan could not be saved; see the log.</source>
        <translation>%1 page(s) of this scan could not be saved; see the log.</translation>
    </message>
    <message>
        <source>This scan is complete. Do you want to continue scanning?</source>
        <translation>This scan is complete. Do you want to continue scanning?</translation>
    </message>
    <message>
        <source>statusBar displayed</source>
        <translation>Show status bar</translation>
    </message>
    <message>
        <source>statusBar hidden</source>
        <translation>Hide status bar</translation>
    </message>
    <message>
        <source>toolBar displayed</source>
        <translation>Show toolbar</translation>
    </message>
    <message>
        <source>toolBar hidden</source>
        <translation>Hide toolbar</translation>
    </message>
    <message>
        <source>thumbnailBar enabled</source>
        <translation>Show thumbnail bar</translation>
    </message>
    <message>
        <source>thumbnailBar hidden</source>
        <translation>Hide thumbnail bar</translation>
    </message>
    <message>
        <source>colorInfo enabled</source>
        <translation>Enable image information</translation>
    </message>
    <message>
        <source>colorInfo disenabled</source>
        <translation>Disable image information</translation>
    </message>
    <message>
        <source>file lost, remove it?</source>
        <translation>File lost; delete?</translation>
    </message>
    <message>
        <source>Automatically save the edited the edited iamge when switching pictures. To cancel, uncheck the menu item: image-&gt; automatically save</source>
        <translation>Save edited images automatically when switching images. If you want to cancel, please deselect the menu item: Auto save images.</translation>
    </message>
    <message>
        <source>save image doc failed: </source>
        <translation>Saving the image failed: </translation>
    </message>
    <message>
        <source>save succeed</source>
        <translation>Saved successfully</translation>
    </message>
    <message>
        <source>find savePath in thumbnail</source>
        <translation>The file is already in the thumbnail list; choose another name.</translation>
    </message>
    <message>
        <source>binary</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>gray</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>rgb</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>The disk holding %1 is full: %2 MB free, a page needs up to %3 MB. The scan was stopped; the sheets not yet scanned are still in the feeder.</source>
        <translation>The disk holding %1 is full: %2 MB free, a page needs up to %3 MB. The scan was stopped; the sheets not yet scanned are still in the feeder.</translation>
    </message>
    <message>
        <source>The page that could not be stored is shown: save it elsewhere with Save As.</source>
        <translation>The page that could not be stored is shown: save it elsewhere with Save As.</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>Export failed: page %1, file %2 does not exist.</source>
        <translation>Export failed: page %1, file %2 does not exist.</translation>
    </message>
    <message>
        <source>The manual could not be opened; no program for PDF files may be set up.
%1</source>
        <translation>The manual could not be opened; no program for PDF files may be set up.
%1</translation>
    </message>
    <message>
        <source>Text recognition could not start: the pages are stored without text.</source>
        <translation>Text recognition could not start: the pages are stored without text.</translation>
    </message>
    <message>
        <source>The page shown could not be stored because the disk was full, and no file holds it. Save it elsewhere before it is replaced?</source>
        <translation>The page shown could not be stored because the disk was full, and no file holds it. Save it elsewhere before it is replaced?</translation>
    </message>
    <message>
        <source>Do you want to continue scanning?</source>
        <translation>Do you want to continue scanning?</translation>
    </message>
    <message>
        <source>The scan was cancelled after sheet %1; the sheets not yet scanned are still in the feeder.</source>
        <translation>The scan was cancelled after sheet %1; the sheets not yet scanned are still in the feeder.</translation>
    </message>
    <message>
        <source>The scan stopped: paper jam at sheet %1. Its pages were not received: put that sheet back into the feeder with the ones after it.</source>
        <translation>The scan stopped: paper jam at sheet %1. Its pages were not received: put that sheet back into the feeder with the ones after it.</translation>
    </message>
    <message>
        <source>The scan stopped: double feed detected at sheet %1. Check the pages of that sheet, then put the sheets not yet scanned back into the feeder.</source>
        <translation>The scan stopped: double feed detected at sheet %1. Check the pages of that sheet, then put the sheets not yet scanned back into the feeder.</translation>
    </message>
    <message>
        <source>The document feeder is empty.</source>
        <translation>The document feeder is empty.</translation>
    </message>
    <message>
        <source>The scan stopped: the scanner cover is open.</source>
        <translation>The scan stopped: the scanner cover is open.</translation>
    </message>
    <message>
        <source>The scan stopped: the scanner reported the fault %1.</source>
        <translation>The scan stopped: the scanner reported the fault %1.</translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation>Scanning...</translation>
    </message>
    <message>
        <source>Scan finished: %1 page(s) received</source>
        <translation>Scan finished: %1 page(s) received</translation>
    </message>
    <message>
        <source>%1 page(s) of earlier sessions that ended without closing are in the cache folder %2 (%3 MB).</source>
        <translation>%1 page(s) of earlier sessions that ended without closing are in the cache folder %2 (%3 MB).</translation>
    </message>
    <message>
        <source>Open them</source>
        <translation>Open them</translation>
    </message>
    <message>
        <source>Delete them</source>
        <translation>Delete them</translation>
    </message>
    <message>
        <source>Keep them for later</source>
        <translation>Keep them for later</translation>
    </message>
    <message>
        <source>The scan stopped: the page of the double-fed sheet %1 was discarded. Put that sheet back into the feeder with the ones after it.</source>
        <translation>The scan stopped: the page of the double-fed sheet %1 was discarded. Put that sheet back into the feeder with the ones after it.</translation>
    </message>
    <message>
        <source>The scan stopped: double feed detected at sheet %1. Its pages were not received: put that sheet back into the feeder with the ones after it.</source>
        <translation>The scan stopped: double feed detected at sheet %1. Its pages were not received: put that sheet back into the feeder with the ones after it.</translation>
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
    <message>
        <source>The scanner detected a double feed at sheet %1.</source>
        <translation>The scanner detected a double feed at sheet %1.</translation>
    </message>
    <message>
        <source>The scanner detected a double feed.</source>
        <translation>The scanner detected a double feed.</translation>
    </message>
    <message>
        <source>This is the front of the pair. Reserve keeps it and the scan goes on; Discard drops it and stops the scan, and the sheets not yet scanned stay in the feeder.</source>
        <translation>This is the front of the pair. Reserve keeps it and the scan goes on; Discard drops it and stops the scan, and the sheets not yet scanned stay in the feeder.</translation>
    </message>
</context>
<context>
    <name>Dialog_WaitingOcr</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>gif</source>
        <translation>gif</translation>
    </message>
    <message>
        <source>text</source>
        <translation>text</translation>
    </message>
    <message>
        <source>Processing ocr...</source>
        <translation>Processing ocr...</translation>
    </message>
    <message>
        <source>Ocr in progress, please wait...</source>
        <translation>Ocr in progress, please wait...</translation>
    </message>
</context>
</TS>
