<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Dialog_Export</name>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Page Range</source>
        <translation>Page range</translation>
    </message>
    <message>
        <source>Nominate Pages(example:1,3,6 or 3-6)</source>
        <translation>Specific page number (For example:1,3,6 or 3-6)</translation>
    </message>
    <message>
        <source>Chosen Pages</source>
        <translation>Selected pages</translation>
    </message>
    <message>
        <source>All Pages</source>
        <translation>All pages</translation>
    </message>
    <message>
        <source>Page:</source>
        <translation>Page number:</translation>
    </message>
    <message>
        <source>Save as multipages (TIFF/PDF/OFD/GIF/RTF)</source>
        <translation>Save as multipages (TIFF/PDF/OFD/GIF/RTF)</translation>
    </message>
    <message>
        <source>Ocr type:</source>
        <translation>OCR type:</translation>
    </message>
    <message>
        <source>Compression Option</source>
        <translation>Compression options</translation>
    </message>
    <message>
        <source>Input is not valid.
Page range will be 'Chosen Pages'.</source>
        <translation>Input invalid.
The page range will be “selected pages”</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Ask</translation>
    </message>
    <message>
        <source>The file already exists. Do you want to overwrite it?</source>
        <translation>The file already exists. Do you want to overwrite it?</translation>
    </message>
    <message>
        <source>A file name cannot contain the character "%1".</source>
        <translation>A file name cannot contain the character "%1".</translation>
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
    <name>Dialog_ExportImageFile</name>
    <message>
        <source>Dialog</source>
        <translation>Export progress</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Stop exporting</translation>
    </message>
    <message>
        <source>export succeed</source>
        <translation>Export completed</translation>
    </message>
    <message>
        <source>export failed: </source>
        <translation>Export failed: </translation>
    </message>
    <message>
        <source>a file to write is one of the pages exported</source>
        <translation>a file to write is one of the pages being exported</translation>
    </message>
    <message>
        <source>the file name is too long</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>tip</source>
        <translation>Prompt</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Ask</translation>
    </message>
    <message numerus="yes">
        <source>%n of the files to export already exist. Do you want to overwrite them?</source>
        <translation>
            <numerusform>%n of the files to export already exists. Do you want to overwrite it?</numerusform>
            <numerusform>%n of the files to export already exist. Do you want to overwrite them?</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 files in %2</source>
        <translation>%1 files in %2</translation>
    </message>
    <message>
        <source>The text of these pages could not be recognised; they are in the document without text: %1</source>
        <translation>The text of these pages could not be recognised; they are in the document without text: %1</translation>
    </message>
</context>
<context>
    <name>Dialog_InsertIndex</name>
    <message>
        <source>Insert index selection</source>
        <translation>Insert selected items</translation>
    </message>
    <message>
        <source>Insert location</source>
        <translation>Insert position</translation>
    </message>
    <message>
        <source>Before first page</source>
        <translation>Before the first page</translation>
    </message>
    <message>
        <source>Before current page</source>
        <translation>Before current page</translation>
    </message>
    <message>
        <source>After current page</source>
        <translation>After current page</translation>
    </message>
    <message>
        <source>After last page</source>
        <translation>After the last page</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Dialog_OpenImageIndex</name>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Open Page</source>
        <translation>Jump to...</translation>
    </message>
    <message>
        <source>pageIndex:</source>
        <translation>Page number:</translation>
    </message>
</context>
<context>
    <name>Dialog_MultiRotate</name>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Multiple rotation</source>
        <translation>Batch rotate</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>90°</source>
        <translation>Rotate 90° to the right</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>Rotate 180°</translation>
    </message>
    <message>
        <source>-90°</source>
        <translation>Rotate 90° to the left</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Current page</source>
        <translation>Current page</translation>
    </message>
    <message>
        <source>Selected pages</source>
        <translation>Selected page</translation>
    </message>
    <message>
        <source>All odd pages</source>
        <translation>All odd pages</translation>
    </message>
    <message>
        <source>All even pages</source>
        <translation>All even pages</translation>
    </message>
    <message>
        <source>All pages</source>
        <translation>All pages</translation>
    </message>
    <message>
        <source>Attentions:
This operation will NOT rotate the files that may contain multiple pages, such as .pdf, .tif, etc.</source>
        <translation>Note:
This operation will not rotate files that may include multiple pages.</translation>
    </message>
</context>
<context>
    <name>Dialog_MoveTo</name>
    <message>
        <source>move to</source>
        <translation>Move to</translation>
    </message>
    <message>
        <source>target index: </source>
        <translation>Target location: </translation>
    </message>
</context>
<context>
    <name>Dialog_MultiRotateImageFile</name>
    <message>
        <source>Dialog</source>
        <translation>Batch rotate progress</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Stop batch rotate</translation>
    </message>
    <message>
        <source>operation success</source>
        <translation>Operation successful</translation>
    </message>
    <message>
        <source>multirotate operation failed: </source>
        <translation>Multi-stream rotation operation failed: </translation>
    </message>
    <message>
        <source>tip</source>
        <translation>Prompt</translation>
    </message>
</context>
<context>
    <name>Dialog_ImageInfo</name>
    <message>
        <source>Image information</source>
        <translation>Image information</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>File name</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>File path</source>
        <translation>File path</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>Creation date/time</source>
        <translation>Creation time</translation>
    </message>
    <message>
        <source>Modified date/time</source>
        <translation>Modification time</translation>
    </message>
    <message>
        <source>Accessed date/time</source>
        <translation>Access time</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>depth</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Color model</source>
        <translation>Color mode</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>Pixels per inch</translation>
    </message>
    <message>
        <source>Print size</source>
        <translation>Print size</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gray scale</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Not supported</source>
        <translation>Not supported</translation>
    </message>
</context>
<context>
    <name>FileReplace</name>
    <message>
        <source>The disk holding %1 is full: the file did not fit (%2 MB free).</source>
        <translation>The disk holding %1 is full: the file did not fit (%2 MB free).</translation>
    </message>
</context>
</TS>
