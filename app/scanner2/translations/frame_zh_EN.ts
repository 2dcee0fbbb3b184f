<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scanning software</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>menu_file</source>
        <translation>File</translation>
    </message>
    <message>
        <source>menu_scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>menu_view</source>
        <translation>View</translation>
    </message>
    <message>
        <source>menu_Auto_Image_Size</source>
        <translation>Automatic image size</translation>
    </message>
    <message>
        <source>menu_page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>menu_multiPages</source>
        <translation>Multiple pages</translation>
    </message>
    <message>
        <source>menu_image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>menuRotate</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>menu_user</source>
        <translation>User</translation>
    </message>
    <message>
        <source>menu_info</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>menu_language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>act_open</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>act_insert</source>
        <translation>Insert local file...</translation>
    </message>
    <message>
        <source>act_save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>act_saveAs</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>act_Export</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>act_closeFile</source>
        <translation>Close selected item</translation>
    </message>
    <message>
        <source>act_closeAll</source>
        <translation>Close all items</translation>
    </message>
    <message>
        <source>act_imageInfo</source>
        <translation>Image information...</translation>
    </message>
    <message>
        <source>act_exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>act_scannerSettings</source>
        <translation>Scan settings</translation>
    </message>
    <message>
        <source>act_acquire</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>act_acquireSingle</source>
        <translation>Scan single page</translation>
    </message>
    <message>
        <source>act_acquireInto</source>
        <translation>Scan to...</translation>
    </message>
    <message>
        <source>act_fullscreen</source>
        <translation>Fullscreen display</translation>
    </message>
    <message>
        <source>act_fitWindowSize</source>
        <translation>Fit view box size</translation>
    </message>
    <message>
        <source>act_fitWindowWidth</source>
        <translation>Fit view box width</translation>
    </message>
    <message>
        <source>act_realSize</source>
        <translation>Real size</translation>
    </message>
    <message>
        <source>act_zoomIn</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>act_zoomOut</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>act_toolBar</source>
        <translation>ToolBar</translation>
    </message>
    <message>
        <source>act_statusBar</source>
        <translation>Status bar</translation>
    </message>
    <message>
        <source>act_thumbnailBar</source>
        <translation>Thumbnail bar</translation>
    </message>
    <message>
        <source>act_colorInfo</source>
        <translation>Color information</translation>
    </message>
    <message>
        <source>act_previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>act_next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>act_first</source>
        <translation>First</translation>
    </message>
    <message>
        <source>act_last</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>act_openPageNum</source>
        <translation>Jump to...</translation>
    </message>
    <message>
        <source>act_previousPage</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>act_nextPage</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>act_firstPage</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>act_lastPage</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>act_adjust</source>
        <translation>Brightness/Contrast/Gamma...</translation>
    </message>
    <message>
        <source>act_90Left</source>
        <translation>Rotate 90 degrees left</translation>
    </message>
    <message>
        <source>act_90Right</source>
        <translation>Rotate 90 degrees right</translation>
    </message>
    <message>
        <source>act_180</source>
        <translation>Rotate 180 degrees</translation>
    </message>
    <message>
        <source>act_multiRotate</source>
        <translation>Rotate multiple pages...</translation>
    </message>
    <message>
        <source>act_autoCrop</source>
        <translation>Crop/ Deskew/ Remove black frame...</translation>
    </message>
    <message>
        <source>act_signIn</source>
        <translation>Login...</translation>
    </message>
    <message>
        <source>act_passwordChange</source>
        <translation>Change password...</translation>
    </message>
    <message>
        <source>act_signOut</source>
        <translation>Logout</translation>
    </message>
    <message>
        <source>act_log</source>
        <translation>Log management...</translation>
    </message>
    <message>
        <source>act_clrCache</source>
        <translation>Cache settings...</translation>
    </message>
    <message>
        <source>act_consume</source>
        <translation>Consumable status...</translation>
    </message>
    <message>
        <source>act_help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>act_about</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>act_insertFromScanner</source>
        <translation>Insert from scan...</translation>
    </message>
    <message>
        <source>act_clearRoller</source>
        <translation>Clear roller count</translation>
    </message>
    <message>
        <source>act_imageEdit</source>
        <translation>Image edit...</translation>
    </message>
    <message>
        <source>act_sortPages</source>
        <translation>Book sorting</translation>
    </message>
    <message>
        <source>act_autoSave</source>
        <translation>Auto save</translation>
    </message>
    <message>
        <source>act_update</source>
        <translation>Check for updates...</translation>
    </message>
    <message>
        <source>act_feedback</source>
        <translation>Opinions and feedback...</translation>
    </message>
    <message>
        <source>act_device_log</source>
        <translation>Export device log...</translation>
    </message>
    <message>
        <source>act_driver_log</source>
        <translation>Export drive log...</translation>
    </message>
    <message>
        <source>act_deleteFile</source>
        <translation>Delete selected item</translation>
    </message>
    <message>
        <source>act_selectDevice</source>
        <translation>Select device source...</translation>
    </message>
    <message>
        <source>act_simpCN</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>act_English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>auto save</source>
        <translation>Auto save</translation>
    </message>
    <message>
        <source>when switching pictures, save the edited pictures directly without reminding</source>
        <translation>Do not show prompt and save the edited images directly when switching images.</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Insufficient memory</translation>
    </message>
    <message>
        <source>Insufficient access rights</source>
        <translation>Insufficient file access permissions</translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation>File does not exist</translation>
    </message>
    <message>
        <source>Failed to load dynamic library</source>
        <translation>Failed to load dynamic library</translation>
    </message>
    <message>
        <source>File data error</source>
        <translation>File data error</translation>
    </message>
    <message>
        <source>Image format processing error</source>
        <translation>Image format processing error</translation>
    </message>
    <message>
        <source>Image processing failed</source>
        <translation>Image processing failed</translation>
    </message>
    <message>
        <source>Ocr init failed</source>
        <translation>OCR initialization error</translation>
    </message>
    <message>
        <source>Ocr failed</source>
        <translation>OCR failed</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
</context>
<context>
    <name>Widget_StatusBar</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>0/0</source>
        <translation>0/0</translation>
    </message>
    <message>
        <source>0*0*0</source>
        <translation>0×0×0</translation>
    </message>
    <message>
        <source>X:0, Y:0</source>
        <translation>X:0, Y:0</translation>
    </message>
    <message>
        <source>page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>mousePos</source>
        <translation>Coordinates</translation>
    </message>
    <message>
        <source>zoom</source>
        <translation>Zoom</translation>
    </message>
</context>
</TS>
