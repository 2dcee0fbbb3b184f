<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Dialog_Export</name>
    <message>
        <source>Export</source>
        <translation>匯出</translation>
    </message>
    <message>
        <source>Page Range</source>
        <translation>頁面範圍</translation>
    </message>
    <message>
        <source>Nominate Pages(example:1,3,6 or 3-6)</source>
        <translation>指定頁碼(例如:1,3,6 或 3-6)</translation>
    </message>
    <message>
        <source>Chosen Pages</source>
        <translation>選取頁</translation>
    </message>
    <message>
        <source>All Pages</source>
        <translation>全部頁</translation>
    </message>
    <message>
        <source>Page:</source>
        <translation>頁碼:</translation>
    </message>
    <message>
        <source>Save as multipages (TIFF/PDF/OFD/GIF/RTF)</source>
        <translation>儲存為多頁檔案 (TIFF/PDF/OFD/GIF/RTF)</translation>
    </message>
    <message>
        <source>Ocr type:</source>
        <translation>辨識類型:</translation>
    </message>
    <message>
        <source>Compression Option</source>
        <translation>壓縮選項</translation>
    </message>
    <message>
        <source>Input is not valid.
Page range will be 'Chosen Pages'.</source>
        <translation>輸入無效。
頁面範圍將為「選取頁」。</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>詢問</translation>
    </message>
    <message>
        <source>The file already exists. Do you want to overwrite it?</source>
        <translation>檔案已存在，是否覆寫？</translation>
    </message>
    <message>
        <source>A file name cannot contain the character "%1".</source>
        <translation>檔名不能包含字元「%1」。</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>資料夾 %1 不存在。</translation>
    </message>
    <message>
        <source>JPG - JPEG / JFIF(*.jpg)</source>
        <translation>JPG - JPEG/JFIF 影像(*.jpg)</translation>
    </message>
    <message>
        <source>BMP - Windows Bitmap(*.bmp)</source>
        <translation>BMP - Windows 點陣圖(*.bmp)</translation>
    </message>
    <message>
        <source>PNG - Portable Network Graphics(*.png)</source>
        <translation>PNG - 可攜式網路圖形(*.png)</translation>
    </message>
    <message>
        <source>PPM - Portable PixMap(*.ppm)</source>
        <translation>PPM - 可攜式像素圖(*.ppm)</translation>
    </message>
    <message>
        <source>PGM - Portable GreyMap(*.pgm)</source>
        <translation>PGM - 可攜式灰階圖(*.pgm)</translation>
    </message>
    <message>
        <source>PBM - Portable BitMap(*.pbm)</source>
        <translation>PBM - 可攜式點陣圖(*.pbm)</translation>
    </message>
    <message>
        <source>TIF - TIFF Revision 6(*.tif)</source>
        <translation>TIF - TIFF 第 6 版(*.tif)</translation>
    </message>
    <message>
        <source>PDF - Portable Document Format(*.pdf)</source>
        <translation>PDF - 可攜式文件格式(*.pdf)</translation>
    </message>
    <message>
        <source>OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OFD - 開放版式文件(*.ofd)</translation>
    </message>
    <message>
        <source>GIF - Graphics Interchange Format(*.gif)</source>
        <translation>GIF - 圖形交換格式(*.gif)</translation>
    </message>
    <message>
        <source>OCR-&gt;PDF - Portable Document Format(*.pdf)</source>
        <translation>OCR-&gt;PDF - 可攜式文件格式，含辨識文字(*.pdf)</translation>
    </message>
    <message>
        <source>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OCR-&gt;OFD - 開放版式文件，含辨識文字(*.ofd)</translation>
    </message>
    <message>
        <source>OCR-&gt;RTF - Rich Text Format(*.rtf)</source>
        <translation>OCR-&gt;RTF - RTF 豐富文字格式(*.rtf)</translation>
    </message>
</context>
<context>
    <name>Dialog_ExportImageFile</name>
    <message>
        <source>Dialog</source>
        <translation>匯出進度</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>停止匯出</translation>
    </message>
    <message>
        <source>export succeed</source>
        <translation>匯出完成</translation>
    </message>
    <message>
        <source>export failed: </source>
        <translation>匯出失敗：</translation>
    </message>
    <message>
        <source>a file to write is one of the pages exported</source>
        <translation>要寫入的檔案是正在匯出的頁面之一</translation>
    </message>
    <message>
        <source>the file name is too long</source>
        <translation>檔名過長</translation>
    </message>
    <message>
        <source>tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>詢問</translation>
    </message>
    <message numerus="yes">
        <source>%n of the files to export already exist. Do you want to overwrite them?</source>
        <translation>
            <numerusform>%n 個要匯出的檔案已存在，是否覆寫？</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 files in %2</source>
        <translation>%2 中的 %1 個檔案</translation>
    </message>
    <message>
        <source>The text of these pages could not be recognised; they are in the document without text: %1</source>
        <translation>這些頁面的文字未能辨識，已作為無文字的頁面保存在文件中：%1</translation>
    </message>
</context>
<context>
    <name>Dialog_InsertIndex</name>
    <message>
        <source>Insert index selection</source>
        <translation>插入位置選擇</translation>
    </message>
    <message>
        <source>Insert location</source>
        <translation>插入位置</translation>
    </message>
    <message>
        <source>Before first page</source>
        <translation>第一頁之前</translation>
    </message>
    <message>
        <source>Before current page</source>
        <translation>目前頁之前</translation>
    </message>
    <message>
        <source>After current page</source>
        <translation>目前頁之後</translation>
    </message>
    <message>
        <source>After last page</source>
        <translation>最後一頁之後</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>Dialog_OpenImageIndex</name>
    <message>
        <source>ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Open Page</source>
        <translation>跳至</translation>
    </message>
    <message>
        <source>pageIndex:</source>
        <translation>頁碼:</translation>
    </message>
</context>
<context>
    <name>Dialog_MultiRotate</name>
    <message>
        <source>ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Multiple rotation</source>
        <translation>批次旋轉</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋轉</translation>
    </message>
    <message>
        <source>90°</source>
        <translation>向右旋轉 90°</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>旋轉 180°</translation>
    </message>
    <message>
        <source>-90°</source>
        <translation>向左旋轉 90°</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>頁面</translation>
    </message>
    <message>
        <source>Current page</source>
        <translation>目前頁</translation>
    </message>
    <message>
        <source>Selected pages</source>
        <translation>選取頁</translation>
    </message>
    <message>
        <source>All odd pages</source>
        <translation>所有奇數頁</translation>
    </message>
    <message>
        <source>All even pages</source>
        <translation>所有偶數頁</translation>
    </message>
    <message>
        <source>All pages</source>
        <translation>全部頁</translation>
    </message>
    <message>
        <source>Attentions:
This operation will NOT rotate the files that may contain multiple pages, such as .pdf, .tif, etc.</source>
        <translation>注意：
此操作不會旋轉可能包含多頁的檔案，例如 .pdf、.tif 等。</translation>
    </message>
</context>
<context>
    <name>Dialog_MoveTo</name>
    <message>
        <source>move to</source>
        <translation>移動到</translation>
    </message>
    <message>
        <source>target index: </source>
        <translation>目標位置：</translation>
    </message>
</context>
<context>
    <name>Dialog_MultiRotateImageFile</name>
    <message>
        <source>Dialog</source>
        <translation>批次旋轉進度</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>停止批次旋轉</translation>
    </message>
    <message>
        <source>operation success</source>
        <translation>操作成功</translation>
    </message>
    <message>
        <source>multirotate operation failed: </source>
        <translation>批次旋轉失敗：</translation>
    </message>
    <message>
        <source>tip</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>Dialog_ImageInfo</name>
    <message>
        <source>Image information</source>
        <translation>影像資訊</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>影像</translation>
    </message>
    <message>
        <source>None</source>
        <translation>無</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>File name</source>
        <translation>檔名</translation>
    </message>
    <message>
        <source>File path</source>
        <translation>檔案路徑</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>檔案大小</translation>
    </message>
    <message>
        <source>Creation date/time</source>
        <translation>建立時間</translation>
    </message>
    <message>
        <source>Modified date/time</source>
        <translation>修改時間</translation>
    </message>
    <message>
        <source>Accessed date/time</source>
        <translation>存取時間</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>寬度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>depth</source>
        <translation>位元深度</translation>
    </message>
    <message>
        <source>Color model</source>
        <translation>色彩模式</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>解析度</translation>
    </message>
    <message>
        <source>Print size</source>
        <translation>列印尺寸</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>影格</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰階</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>Not supported</source>
        <translation>不支援</translation>
    </message>
</context>
<context>
    <name>FileReplace</name>
    <message>
        <source>The disk holding %1 is full: the file did not fit (%2 MB free).</source>
        <translation>%1 所在的磁碟已滿：檔案寫不下（剩餘 %2 MB）。</translation>
    </message>
</context>
</TS>
