// Drives libmvocrjni from a real Java virtual machine (run under -Xcheck:jni) in one of four set-ups:
// "full" (the SDK stand-in beside the bridge), "nosdk" (no SDK in the bridge's folder), "minimal"
// (an SDK with a few entry points only, whose engine start fails) and "noirect" (a block class
// without its rectangle field). Arguments: set-up, path of libmvocrjni.so, work folder.
import com.marvek.ocrsdk.OCRLayoutBlockInfo;
import com.marvek.ocrsdk.SDKInterface;
import com.marvek.ocrsdk.TOCRRECT;

import java.io.File;
import java.io.IOException;
import java.nio.charset.Charset;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;

public class JniBridgeTest {
    private static int passed = 0;
    private static int failed = 0;

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    private static void checkEq(long expected, long actual, String what) {
        check(expected == actual, what + ": expected " + expected + ", got " + actual);
    }

    private static final byte[] PNG_SIGNATURE = {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

    private static String write(Path dir, String name, byte[] bytes) throws IOException {
        Path p = dir.resolve(name);
        Files.write(p, bytes);
        return p.toString();
    }

    private static String repeat(char c, int n) {
        char[] chars = new char[n];
        Arrays.fill(chars, c);
        return new String(chars);
    }

    private static OCRLayoutBlockInfo block(int l, int t, int r, int b) {
        return new OCRLayoutBlockInfo(new TOCRRECT(l, t, r, b), 2, 1, 0);
    }

    private static long residentKiB() throws IOException {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) {
                return Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        throw new IOException("no VmRSS in /proc/self/status");
    }

    public static void main(String[] args) throws Exception {
        String mode = args[0];
        System.load(new File(args[1]).getAbsolutePath());
        Path work = Path.of(args[2]);
        Files.createDirectories(work);
        String png = write(work, "page.png", PNG_SIGNATURE);
        switch (mode) {
            case "full": full(work, png); break;
            case "nosdk": noSdk(work, png); break;
            case "minimal": minimalSdk(work, png); break;
            case "noirect": noRect(work, png); break;
            case "text": text(work, Arrays.copyOfRange(args, 3, args.length)); break;
            default: throw new IllegalArgumentException("unknown set-up " + mode);
        }
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }

    // Codes of the stand-in SDK (platform/mvocrdetect).
    private static final int SDK_BAD_ARGUMENT = -1;
    private static final int SDK_BAD_ENGINE = -2;
    private static final int SDK_UNKNOWN_FORMAT = -4;
    private static final int SDK_CANNOT_READ = -3;

    private static void full(Path work, String png) throws Exception {
        long lib = SDKInterface.MVOCR_SDKInitialize();
        check(lib != 0, "the SDK beside the bridge loads");
        long engine = SDKInterface.MVOCR_OCRInitialize(lib);
        check(engine != 0, "the SDK starts an engine");
        String pdf = write(work, "doc.pdf", "%PDF-1.4\n".getBytes("US-ASCII"));
        String ofd = write(work, "doc.ofd", new byte[] {'P', 'K', 3, 4});
        String missing = work.resolve("missing.png").toString();

        // A missing source answers 7 before any folder is made.
        String neverMade = work.resolve("never").toString();
        checkEq(7, SDKInterface.MVOCR_RecognizeFile(missing, neverMade + "/out.txt", 0, null, neverMade + "/f",
                                                    engine, lib), "missing source");
        check(!new File(neverMade).exists(), "no folder for a missing source");

        // Destination folder and work folder are made level by level before the SDK is called.
        String dst = work.resolve("out/a/b/result.txt").toString();
        String folder = work.resolve("work/x/y").toString();
        // The files here carry only a signature: the SDK cannot decode their pages.
        checkEq(SDK_CANNOT_READ, SDKInterface.MVOCR_RecognizeFile(png, dst, 1, "ignored", folder, engine, lib),
                "image recognition passes the SDK's answer through");
        check(new File(work.resolve("out/a/b").toString()).isDirectory(), "destination folder made");
        check(new File(folder).isDirectory(), "work folder made");
        check(!new File(dst).exists(), "the bridge does not write the destination itself");

        // A destination without a folder part makes no destination folder; the work folder still comes.
        String folder2 = work.resolve("work2").toString();
        checkEq(SDK_CANNOT_READ, SDKInterface.MVOCR_RecognizeFile(png, "plain.txt", 0, null, folder2, engine, lib),
                "destination without folder");
        check(new File(folder2).isDirectory(), "work folder made for a bare destination");

        Object[][] kinds = {
            {"RecognizePDF on a PDF", pdf, SDK_CANNOT_READ, 1},
            {"RecognizePDF on an image", png, SDK_UNKNOWN_FORMAT, 1},
            {"RecognizeOFD on an OFD", ofd, SDK_CANNOT_READ, 2},
            {"RecognizeOFD on a PDF", pdf, SDK_UNKNOWN_FORMAT, 2},
            {"RecognizeFile on a PDF", pdf, SDK_UNKNOWN_FORMAT, 0},
        };
        for (Object[] k : kinds) {
            String src = (String) k[1];
            String out = work.resolve("kinds/out.txt").toString();
            int call = (Integer) k[3];
            int rc = call == 0 ? SDKInterface.MVOCR_RecognizeFile(src, out, 0, null, folder, engine, lib)
                   : call == 1 ? SDKInterface.MVOCR_RecognizePDF(src, out, 0, null, folder, engine, lib)
                               : SDKInterface.MVOCR_RecognizeOFD(src, out, 0, null, folder, engine, lib);
            checkEq((Integer) k[2], rc, (String) k[0]);
        }

        // Refused strings: null, longer than 512 bytes, destination paths of 256 bytes or more.
        String longName = work.resolve(repeat('n', 600)).toString();
        String dst256 = work.resolve(repeat('d', 256 - work.toString().length() - 1)).toString();
        String dst255 = work.resolve(repeat('d', 255 - work.toString().length() - 1)).toString();
        check(dst256.getBytes("UTF-8").length == 256 && dst255.getBytes("UTF-8").length == 255, "path lengths");
        checkEq(10, SDKInterface.MVOCR_RecognizeFile(null, dst, 0, null, folder, engine, lib), "null source");
        checkEq(10, SDKInterface.MVOCR_RecognizeFile(png, dst, 0, null, null, engine, lib), "null folder");
        checkEq(10, SDKInterface.MVOCR_RecognizeFile(longName, dst, 0, null, folder, engine, lib), "601-byte source");
        checkEq(10, SDKInterface.MVOCR_RecognizePDF(pdf, dst256, 0, null, folder, engine, lib), "256-byte destination");
        checkEq(SDK_CANNOT_READ, SDKInterface.MVOCR_RecognizePDF(pdf, dst255, 0, null, folder, engine, lib),
                "255-byte destination");
        // Multi-byte characters count in bytes: 171 three-byte characters are 513 bytes.
        checkEq(10, SDKInterface.MVOCR_RecognizeFile(repeat('\u4e2d', 171), dst, 0, null, folder, engine, lib),
                "513-byte source");

        // Batches.
        checkEq(7, SDKInterface.MVOCR_RecognizeFileBatch(new String[0], dst, 0, null, folder, engine, lib),
                "empty batch");
        checkEq(7, SDKInterface.MVOCR_RecognizeFileBatch(new String[] {missing, png}, dst, 0, null, folder, engine,
                                                         lib), "batch with a missing first source");
        checkEq(SDK_CANNOT_READ, SDKInterface.MVOCR_RecognizeFileBatch(new String[] {png, png}, dst, 0, null,
                                                                       folder, engine, lib), "batch of images");
        checkEq(-3, SDKInterface.MVOCR_RecognizeFileBatch(new String[] {png, missing}, dst, 0, null, folder, engine,
                                                          lib), "the SDK checks the later sources");
        checkEq(10, SDKInterface.MVOCR_RecognizeFileBatch(null, dst, 0, null, folder, engine, lib), "null batch");
        checkEq(10, SDKInterface.MVOCR_RecognizeFileBatch(new String[] {png, longName}, dst, 0, null, folder, engine,
                                                          lib), "batch with an over-long entry");
        checkEq(10, SDKInterface.MVOCR_RecognizeFileBatch(new String[] {png}, null, 0, null, folder, engine, lib),
                "batch without destination");

        // Text results come from GBK.
        String chinese = "扫描仪识别结果：中文文本 OCR 123";
        String txt = write(work, "page.txt", chinese.getBytes(Charset.forName("GBK")));
        String blank = write(work, "blank.txt", new byte[0]);
        check(chinese.equals(SDKInterface.MVOCR_RecognizeFile2Str(txt, engine, lib)), "GBK text becomes a Java string");
        check(SDKInterface.MVOCR_RecognizeFile2Str(blank, engine, lib) == null, "no text gives null");
        check(SDKInterface.MVOCR_RecognizeFile2Str(png, engine, lib) == null, "no text from the image gives null");
        check(SDKInterface.MVOCR_RecognizeFile2Str(missing, engine, lib) == null, "missing file gives null");
        check(SDKInterface.MVOCR_RecognizeFile2Str(null, engine, lib) == null, "null source gives null");
        String badGbk = write(work, "bad.txt", new byte[] {(byte) 0xd6, 'a', (byte) 0xff});
        check(SDKInterface.MVOCR_RecognizeFile2Str(badGbk, engine, lib) == null, "text that is not GBK gives null");

        // Image blocks.
        byte[] pixels = new byte[64 * 32];
        String blockOut = work.resolve("blocks/one/out.txt").toString();
        // A black block: read through to the end, whatever the engine makes of it.
        checkEq(0, SDKInterface.MVOCR_RecognizeImgBlock(pixels, 64, 32, block(0, 0, 64, 32), 2, blockOut, 0, null,
                                                        engine, lib), "image block: the SDK's answer");
        check(new File(blockOut).isFile(), "the SDK wrote the block's text");
        check(new File(work.resolve("blocks/one").toString()).isDirectory(), "output folder of the block made");
        checkEq(10, SDKInterface.MVOCR_RecognizeImgBlock(null, 64, 32, block(0, 0, 64, 32), 2, blockOut, 0, null,
                                                         engine, lib), "null image");
        checkEq(10, SDKInterface.MVOCR_RecognizeImgBlock(pixels, 64, 32, null, 2, blockOut, 0, null, engine, lib),
                "null block");
        checkEq(8, SDKInterface.MVOCR_RecognizeImgBlock(pixels, 64, 32, new OCRLayoutBlockInfo(), 2, blockOut, 0,
                                                        null, engine, lib), "block without rectangle");
        checkEq(10, SDKInterface.MVOCR_RecognizeImgBlock(pixels, 64, 32, block(0, 0, 64, 32), 2, dst256, 0, null,
                                                         engine, lib), "256-byte output path");

        // Every argument the SDK or the bridge refuses answers a code of its own, never 0.
        long noSdk = 0;
        checkEq(9, SDKInterface.MVOCR_RecognizeImgBlock(pixels, 64, 32, block(0, 0, 64, 32), 2, blockOut, 0, null,
                                                        engine, noSdk), "block without library");
        checkEq(SDK_BAD_ENGINE, SDKInterface.MVOCR_RecognizeImgBlock(pixels, 64, 32, block(0, 0, 64, 32), 2,
                                                                     blockOut, 0, null, 0, lib), "block without engine");
        checkEq(SDK_BAD_ARGUMENT, SDKInterface.MVOCR_RecognizeImgBlock(pixels, 64, 32, block(0, 0, 64, 32), 9,
                                                                       blockOut, 0, null, engine, lib), "colour type 9");
        checkEq(SDK_BAD_ARGUMENT, SDKInterface.MVOCR_RecognizeImgBlock(pixels, -5, 32, block(0, 0, 64, 32), 2,
                                                                       blockOut, 0, null, engine, lib), "width -5");
        checkEq(10, SDKInterface.MVOCR_RecognizeImgBlock(pixels, 64, 64, block(0, 0, 64, 64), 2, blockOut, 0, null,
                                                         engine, lib), "array shorter than 64 x 64 grey");
        checkEq(10, SDKInterface.MVOCR_RecognizeImgBlock(pixels, 64, 32, block(0, 0, 64, 32), 4, blockOut, 0, null,
                                                         engine, lib), "array shorter than 64 x 32 RGB");

        // PDF brackets: the SDK refuses an exit without an open bracket, and the bridge says so.
        checkEq(SDK_BAD_ARGUMENT, SDKInterface.MVOCR_ExitPDF(lib), "ExitPDF without InitPDF");
        checkEq(0, SDKInterface.MVOCR_InitPDF(lib), "InitPDF");
        checkEq(0, SDKInterface.MVOCR_InitPDF(lib), "InitPDF again");
        checkEq(0, SDKInterface.MVOCR_ExitPDF(lib), "ExitPDF");
        checkEq(0, SDKInterface.MVOCR_ExitPDF(lib), "second ExitPDF");
        checkEq(SDK_BAD_ARGUMENT, SDKInterface.MVOCR_ExitPDF(lib), "third ExitPDF after two InitPDF");

        leakLoop(work, png, engine, lib);

        checkEq(0, SDKInterface.MVOCR_OCRExit(0, lib), "OCRExit without engine");
        checkEq(0, SDKInterface.MVOCR_OCRExit(engine, lib), "OCRExit");
        // The engine is gone: a second exit and every call with it answer the bad-engine code.
        checkEq(SDK_BAD_ENGINE, SDKInterface.MVOCR_OCRExit(engine, lib), "second OCRExit");
        checkEq(SDK_BAD_ENGINE, SDKInterface.MVOCR_RecognizeFile(png, dst, 0, null, folder, engine, lib),
                "RecognizeFile with the stale engine");
        checkEq(SDK_BAD_ENGINE, SDKInterface.MVOCR_RecognizePDF(pdf, dst, 0, null, folder, engine, lib),
                "RecognizePDF with the stale engine");
        checkEq(SDK_BAD_ENGINE, SDKInterface.MVOCR_RecognizeOFD(ofd, dst, 0, null, folder, engine, lib),
                "RecognizeOFD with the stale engine");
        checkEq(SDK_BAD_ENGINE, SDKInterface.MVOCR_RecognizeFileBatch(new String[] {png}, dst, 0, null, folder,
                                                                      engine, lib), "batch with the stale engine");
        check(SDKInterface.MVOCR_RecognizeFile2Str(txt, engine, lib) == null, "no text with the stale engine");
        checkEq(SDK_BAD_ENGINE, SDKInterface.MVOCR_RecognizeImgBlock(pixels, 64, 32, block(0, 0, 64, 32), 2,
                                                                     blockOut, 0, null, engine, lib),
                "block with the stale engine");
        SDKInterface.MVOCR_SDKExit(lib);
    }

    // 1,000 rounds of every converting call must leave the resident size flat: a leaked string copy,
    // pinned array or SDK text per round would add well over 100 MiB here.
    private static void leakLoop(Path work, String png, long engine, long lib) throws Exception {
        StringBuilder big = new StringBuilder();
        while (big.length() < 16 * 1024) big.append("中文识别结果，第一行文本。");
        String text = big.toString();
        String txt = write(work, "big.txt", text.getBytes(Charset.forName("GBK")));
        byte[] pixels = new byte[256 * 256];
        String dst = work.resolve("loop/d/" + repeat('p', 120) + ".txt").toString();
        String folder = work.resolve("loop/f").toString();
        String[] batch = {png, png, png, png};
        long before = 0;
        for (int round = 0; round < 2; round++) {
            if (round == 1) {
                System.gc();
                before = residentKiB();
            }
            for (int i = 0; i < 1000; i++) {
                String got = SDKInterface.MVOCR_RecognizeFile2Str(txt, engine, lib);
                if (i == 0) check(text.equals(got), "large text converts whole");
                SDKInterface.MVOCR_RecognizeImgBlock(pixels, 256, 256, block(0, 0, 256, 256), 2, dst, 0, null,
                                                     engine, lib);
                SDKInterface.MVOCR_RecognizeFile(png, dst, 0, null, folder, engine, lib);
                SDKInterface.MVOCR_RecognizeFileBatch(batch, dst, 0, null, folder, engine, lib);
            }
        }
        System.gc();
        long growth = residentKiB() - before;
        System.out.println("resident growth over 1000 rounds: " + growth + " KiB");
        check(growth < 16 * 1024, "resident size stays flat over 1000 rounds (grew " + growth + " KiB)");
    }

    // Recognised text of real pages (images, PDF and OFD files named on the command line): each file
    // through the call of its kind into a destination and through RecognizeFile2Str, printed as
    // "== file", the destination's text and "-- RecognizeFile2Str", that text. Used by the
    // searchable-document checks, whose pages carry text that the engine reads.
    private static void text(Path work, String[] files) throws Exception {
        long lib = SDKInterface.MVOCR_SDKInitialize();
        long engine = SDKInterface.MVOCR_OCRInitialize(lib);
        check(lib != 0 && engine != 0, "SDK and engine");
        String folder = work.resolve("text-work").toString();
        for (int i = 0; i < files.length; i++) {
            String file = files[i];
            String out = work.resolve("text/" + i + ".txt").toString();
            int rc = file.endsWith(".pdf") ? SDKInterface.MVOCR_RecognizePDF(file, out, 0, null, folder, engine, lib)
                   : file.endsWith(".ofd") ? SDKInterface.MVOCR_RecognizeOFD(file, out, 0, null, folder, engine, lib)
                                           : SDKInterface.MVOCR_RecognizeFile(file, out, 0, null, folder, engine, lib);
            checkEq(0, rc, "recognising " + file);
            String written = rc == 0 ? new String(Files.readAllBytes(Path.of(out)), Charset.forName("GBK")) : "";
            check(!written.trim().isEmpty(), "text recognised in " + file);
            String answer = SDKInterface.MVOCR_RecognizeFile2Str(file, engine, lib);
            check(answer != null && answer.equals(written), "RecognizeFile2Str gives the same text for " + file);
            System.out.println("== " + file);
            System.out.println(written);
            System.out.println("-- RecognizeFile2Str");
            System.out.println(answer);
        }
        checkEq(0, SDKInterface.MVOCR_OCRExit(engine, lib), "OCRExit");
        SDKInterface.MVOCR_SDKExit(lib);
    }

    private static void noSdk(Path work, String png) throws Exception {
        long lib = SDKInterface.MVOCR_SDKInitialize();
        checkEq(0, lib, "no SDK in the bridge's folder");
        checkEq(0, SDKInterface.MVOCR_OCRInitialize(lib), "no engine without SDK");
        checkEq(9, SDKInterface.MVOCR_InitPDF(lib), "InitPDF without SDK");
        checkEq(9, SDKInterface.MVOCR_ExitPDF(lib), "ExitPDF without SDK");
        String folder = work.resolve("f").toString();
        checkEq(9, SDKInterface.MVOCR_RecognizeFile(png, "out.txt", 0, null, folder, 0, lib), "RecognizeFile");
        checkEq(9, SDKInterface.MVOCR_RecognizeFileBatch(new String[] {png}, "out.txt", 0, null, folder, 0, lib),
                "RecognizeFileBatch");
        check(SDKInterface.MVOCR_RecognizeFile2Str(png, 0, lib) == null, "no text without SDK");
        checkEq(9, SDKInterface.MVOCR_RecognizeImgBlock(new byte[16], 4, 4, block(0, 0, 4, 4), 2, "o.txt", 0, null,
                                                        0, lib), "a block without SDK");
        checkEq(0, SDKInterface.MVOCR_OCRExit(0, lib), "OCRExit of no engine");
        SDKInterface.MVOCR_SDKExit(lib);
    }

    private static void minimalSdk(Path work, String png) throws Exception {
        long lib = SDKInterface.MVOCR_SDKInitialize();
        check(lib != 0, "the minimal SDK loads");
        checkEq(0, SDKInterface.MVOCR_OCRInitialize(lib), "a failed engine start gives 0");
        checkEq(9, SDKInterface.MVOCR_InitPDF(lib), "InitPDF without MVOCR_InitPdf");
        checkEq(0, SDKInterface.MVOCR_ExitPDF(lib), "ExitPDF with MVOCR_ExitPDF");
        checkEq(9, SDKInterface.MVOCR_RecognizeImgBlock(new byte[16], 4, 4, block(0, 0, 4, 4), 2,
                                                        work.resolve("b/o.txt").toString(), 0, null, 1, lib),
                "a block without MVOCR_RecognizeImgBlock");
        checkEq(9, SDKInterface.MVOCR_RecognizePDF(png, "o.txt", 0, null, work.toString(), 1, lib),
                "RecognizePDF without its entry point");
        check(SDKInterface.MVOCR_RecognizeFile2Str(png, 1, lib) == null, "no text without its entry point");
        checkEq(9, SDKInterface.MVOCR_OCRExit(1, lib), "OCRExit without MVOCR_SDKExit");
        SDKInterface.MVOCR_SDKExit(lib);
    }

    private static void noRect(Path work, String png) throws Exception {
        long lib = SDKInterface.MVOCR_SDKInitialize();
        long engine = SDKInterface.MVOCR_OCRInitialize(lib);
        check(lib != 0 && engine != 0, "SDK and engine");
        String out = work.resolve("blocks/o.txt").toString();
        checkEq(8, SDKInterface.MVOCR_RecognizeImgBlock(new byte[16], 4, 4, block(0, 0, 4, 4), 2, out, 0, null,
                                                        engine, lib), "block class without iRect");
        check(!new File(work.resolve("blocks").toString()).exists(), "nothing made for a refused block");
        // The bridge stays usable after the refused block.
        checkEq(SDK_CANNOT_READ, SDKInterface.MVOCR_RecognizeFile(png, out, 0, null, work.toString(), engine, lib),
                "RecognizeFile after a refused block");
        checkEq(0, SDKInterface.MVOCR_OCRExit(engine, lib), "OCRExit");
        SDKInterface.MVOCR_SDKExit(lib);
    }
}
