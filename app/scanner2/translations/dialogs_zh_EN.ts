<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of WexaScan's save, cache and scan-to-folder dialogs. -->
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>Dialog_AquireInto</name>
    <message>
        <source>Batch scanning</source>
        <translation>Batch scanning</translation>
    </message>
    <message>
        <source>configuration scheme management</source>
        <translation>Configuration scheme management</translation>
    </message>
    <message>
        <source>existing configuration scheme</source>
        <translation>Existing configuration scheme</translation>
    </message>
    <message>
        <source>found scheme</source>
        <translation>New scheme</translation>
    </message>
    <message>
        <source>change name</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>delete all configurations</source>
        <translation>Delete all configurations</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Restore Defaults</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Directory</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Use subfolder based on current date</source>
        <translation>Use subfolder based on current date</translation>
    </message>
    <message>
        <source>Use subfolder based on blank pages</source>
        <translation>Use subfolder based on blank pages</translation>
    </message>
    <message>
        <source>Use subfolder based on image color type</source>
        <translation>Use subfolder based on image color type</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>File name index</source>
        <translation>File name index</translation>
    </message>
    <message>
        <source>Start index</source>
        <translation>Start index</translation>
    </message>
    <message>
        <source>Digit(s)</source>
        <translation>Digit(s)</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>e.g. 'Scan001'</source>
        <translation>e.g. 'Scan001'</translation>
    </message>
    <message>
        <source>Even and odd pages</source>
        <translation>Even and odd pages</translation>
    </message>
    <message>
        <source>Odd pages</source>
        <translation>Odd pages</translation>
    </message>
    <message>
        <source>Even pages</source>
        <translation>Even pages</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>JPG - JPG / JFIF(*.jpg)</source>
        <translation>JPG - JPG / JFIF(*.jpg)</translation>
    </message>
    <message>
        <source>BMP - Windows Bitmap(*.bmp)</source>
        <translation>BMP - Windows Bitmap(*.bmp)</translation>
    </message>
    <message>
        <source>PNG - Portable Network Graphics(*.png)</source>
        <translation>PNG - Portable Network Graphics(*.png)</translation>
    </message>
    <message>
        <source>PPM - Portable Pixmap(*.ppm)</source>
        <translation>PPM - Portable Pixmap(*.ppm)</translation>
    </message>
    <message>
        <source>PGM - Portable Greymap(*.pgm)</source>
        <translation>PGM - Portable Greymap(*.pgm)</translation>
    </message>
    <message>
        <source>PBM - Portable Bitmap(*.pbm)</source>
        <translation>PBM - Portable Bitmap(*.pbm)</translation>
    </message>
    <message>
        <source>TIF - TIFF Revision 6(*.tif)</source>
        <translation>TIF - TIFF Revision 6(*.tif)</translation>
    </message>
    <message>
        <source>PDF - Portable Document Format(*.pdf)</source>
        <translation>PDF - Portable Document Format(*.pdf)</translation>
    </message>
    <message>
        <source>OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OFD - Open Fixed-layout Document(*.ofd)</translation>
    </message>
    <message>
        <source>GIF - Graphics Interchange Format(*.gif)</source>
        <translation>GIF - Graphics Interchange Format(*.gif)</translation>
    </message>
    <message>
        <source>OCR-&gt;PDF - Portable Document Format(*.pdf)</source>
        <translation>OCR-&gt;PDF - Portable Document Format(*.pdf)</translation>
    </message>
    <message>
        <source>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</translation>
    </message>
    <message>
        <source>Compression option</source>
        <translation>Compression option</translation>
    </message>
    <message>
        <source>Save as multipages (TIFF/PDF/OFD/GIF)</source>
        <translation>Save as multipages (TIFF/PDF/OFD/GIF)</translation>
    </message>
    <message>
        <source>所有页</source>
        <translation>All pages</translation>
    </message>
    <message>
        <source>用户自定义页数</source>
        <translation>User custom pages</translation>
    </message>
    <message>
        <source>Ok and Scan</source>
        <translation>Ok and Scan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>The configuration scheme already exists</source>
        <translation>The configuration scheme already exists</translation>
    </message>
    <message>
        <source>This name can not be used for a configuration scheme</source>
        <translation>This name can not be used for a configuration scheme</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Found scheme</source>
        <translation>New scheme</translation>
    </message>
    <message>
        <source>e.g. '%1%2'</source>
        <translation>e.g. '%1%2'</translation>
    </message>
    <message>
        <source>Browse directory</source>
        <translation>Browse directory</translation>
    </message>
    <message>
        <source>default scheme</source>
        <translation>Default configuration</translation>
    </message>
</context>
<context>
    <name>Dialog_ClrCache</name>
    <message>
        <source>Dialog</source>
        <translation>Cache manager</translation>
    </message>
    <message>
        <source>Cache path:</source>
        <translation>Cache path:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Cache occupied space:</source>
        <translation>Cache occupied space:</translation>
    </message>
    <message>
        <source>Number of files:</source>
        <translation>Number of files:</translation>
    </message>
    <message>
        <source>Clear Cache</source>
        <translation>Clear Cache</translation>
    </message>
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
        <source>A scan is running. Try again when it has finished.</source>
        <translation>A scan is running. Try again when it has finished.</translation>
    </message>
    <message>
        <source>Browse directory</source>
        <translation>Browse directory</translation>
    </message>
    <message>
        <source>directory can not be empty</source>
        <translation>Directory can not be empty</translation>
    </message>
    <message>
        <source>create cachePath failed: </source>
        <translation>Create cache path failed: </translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>No cached file is available</source>
        <translation>No cached file is available</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Main window contains temporary files, clear cache would remove all of them.
 Continue to clear?</source>
        <translation>Main window contains temporary files, clear cache would remove all of them.
 Continue to clear?</translation>
    </message>
    <message>
        <source>Cache clear successfully.</source>
        <translation>Cache cleared successfully.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Cache clear failed or incompletely clear.</source>
        <translation>Cache clear failed or was incomplete.</translation>
    </message>
</context>
<context>
    <name>Dialog_Input</name>
    <message>
        <source>Dialog</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>输入：</source>
        <translation>Enter:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>configuration scheme name change</source>
        <translation>Configuration scheme name change</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>The content can not be empty</source>
        <translation>The content can not be empty</translation>
    </message>
</context>
<context>
    <name>Dialog_SaveAs</name>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Compression Option</source>
        <translation>Compression Option</translation>
    </message>
    <message>
        <source>Use subfolder based on current date</source>
        <translation>Use subfolder based on current date</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>The file already exists. Do you want to overwrite it?</source>
        <translation>The file already exists. Do you want to overwrite it?</translation>
    </message>
    <message>
        <source>A file name cannot contain the character &quot;%1&quot;.</source>
        <translation>A file name cannot contain the character &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>The folder %1 does not exist.</translation>
    </message>
    <message>
        <source>JPG - JPEG / JFIF(*.jpg)</source>
        <translation>JPG - JPEG / JFIF(*.jpg)</translation>
    </message>
    <message>
        <source>BMP - Windows Bitmap(*.bmp)</source>
        <translation>BMP - Windows Bitmap(*.bmp)</translation>
    </message>
    <message>
        <source>PNG - Portable Network Graphics(*.png)</source>
        <translation>PNG - Portable Network Graphics(*.png)</translation>
    </message>
    <message>
        <source>PPM - Portable PixMap(*.ppm)</source>
        <translation>PPM - Portable PixMap(*.ppm)</translation>
    </message>
    <message>
        <source>PGM - Portable GreyMap(*.pgm)</source>
        <translation>PGM - Portable GreyMap(*.pgm)</translation>
    </message>
    <message>
        <source>PBM - Portable BitMap(*.pbm)</source>
        <translation>PBM - Portable BitMap(*.pbm)</translation>
    </message>
    <message>
        <source>TIF - TIFF Revision 6(*.tif)</source>
        <translation>TIF - TIFF Revision 6(*.tif)</translation>
    </message>
    <message>
        <source>PDF - Portable Document Format(*.pdf)</source>
        <translation>PDF - Portable Document Format(*.pdf)</translation>
    </message>
    <message>
        <source>OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OFD - Open Fixed-layout Document(*.ofd)</translation>
    </message>
    <message>
        <source>GIF - Graphics Interchange Format(*.gif)</source>
        <translation>GIF - Graphics Interchange Format(*.gif)</translation>
    </message>
    <message>
        <source>OCR-&gt;PDF - Portable Document Format(*.pdf)</source>
        <translation>OCR-&gt;PDF - Portable Document Format(*.pdf)</translation>
    </message>
    <message>
        <source>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</translation>
    </message>
    <message>
        <source>OCR-&gt;RTF - Rich Text Format(*.rtf)</source>
        <translation>OCR-&gt;RTF - Rich Text Format(*.rtf)</translation>
    </message>
</context>
<context>
    <name>Dialog_WriteSettings</name>
    <message>
        <source>Write Settings</source>
        <translation>Write into settings</translation>
    </message>
    <message>
        <source>Compression for black&amp;white picture</source>
        <translation>Black and white image</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>CCITT G4</source>
        <translation>CCITT G4</translation>
    </message>
    <message>
        <source>Compression for color picture</source>
        <translation>Colored image</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Lowest</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Best</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
</context>
</TS>
