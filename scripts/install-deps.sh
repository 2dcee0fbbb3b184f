#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the benchmarks need.
# This is the only list of packages in the project; it is quick when all are present.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev ccache
  # test and benchmark frameworks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # base library
  uuid-dev
  # SANE backend and user-interface library
  libsane-dev libsane1 sane-utils libcjson-dev
  # OCR engine tests: pages drawn with Latin, simplified and traditional Chinese fonts
  fonts-dejavu-core fonts-arphic-uming
  # document segmentation tests: vertical Chinese pages set with FreeType (libfreetype-dev and
  # fonts-noto-cjk below), components checked against leptonica (libleptonica-dev below)
  # Western engine tests: the stemmer is compared with Debian's stemwords over an English word list
  wamerican libstemmer-tools
  # Western engine word list: the sizes the built-in list was chosen from (mkmodels wordlist)
  wamerican-small wamerican-large
  # Western engine tests: test pages shaped with HarfBuzz and set in these faces
  libharfbuzz-dev fonts-texgyre fonts-linuxlibertine fonts-crosextra-carlito fonts-crosextra-caladea
  fonts-lmodern fonts-liberation2 fonts-croscore
  # ... and the Western recognition tests' sans, sloped and mono lines, and an italic whose a joins its
  # bowl by hairlines
  fonts-noto-core fonts-noto-mono fonts-urw-base35
  # Chinese line tests: the fonts held out of model training, FreeType behind the text setter, and
  # the Chinese texts it sets (manual pages through groff, the Debian reference)
  fonts-arphic-ukai fonts-cwtex-ming fonts-hanazono libfreetype-dev manpages-zh groff-base
  debian-reference-zh-cn debian-reference-zh-tw
  # Real-page layout benchmark (bench/layout_pages.py): the English manual's typeset body pages
  debian-reference-en
  # OCR layout benchmark peer (tesseract's page segmentation); the Western page evaluation reads
  # English pages with it too, and checks its error rates against python3-levenshtein
  tesseract-ocr tesseract-ocr-eng libtesseract-dev python3-levenshtein
  # Western per-language benchmark (bench/eng20_eval, eng20_languages): the further languages' manual
  # pages, typeset by groff, made PDF and rasterised by ghostscript, their text taken by pdftotext
  # (poppler-utils, below), and tesseract's models of those languages
  manpages-fr manpages-de manpages-es manpages-it manpages-nl manpages-pt-br manpages-da manpages-fi
  manpages-sv manpages-nb groff ghostscript
  tesseract-ocr-fra tesseract-ocr-deu tesseract-ocr-spa tesseract-ocr-ita tesseract-ocr-nld
  tesseract-ocr-por tesseract-ocr-dan tesseract-ocr-fin tesseract-ocr-swe tesseract-ocr-nor
  # Chinese line and page benchmark peer (tesseract reading simplified and traditional text), and
  # the page corpus's text setter and ICU's NFKC folding for its error rates; the page corpus's test
  # faces (Song, Hei, Kai and FangSong faces no model is trained or tuned on) and its manual pages
  tesseract-ocr-chi-sim tesseract-ocr-chi-tra pango1.0-tools fonts-arphic-uming libicu-dev
  fonts-cns11643-sung fonts-droid-fallback fonts-lxgw-wenkai fonts-cwtex-heib fonts-cwtex-kai fonts-cwtex-fs
  debian-reference-zh-cn debian-reference-zh-tw poppler-utils
  # test peers; GNOME Document Scanner, a SANE front end the backend is looked at with under Xvfb
  netpbm xdg-user-dirs coreutils simple-scan
  # XSane, the SANE front end that shows lengths in its own unit: the page sides are looked at with it
  xsane
  # image-file benchmark peers: djpeg and cjpeg (tifftopnm, pngtopnm, pnmtopng: netpbm; tiffcp: libtiff-tools)
  libjpeg-turbo-progs
  # export benchmark peer: img2pdf (JPEG pages into a PDF as they are)
  img2pdf
  # image-file and image-processing libraries, and the outside readers that check their files
  libjpeg-dev libpng-dev libtiff-dev libgif-dev zlib1g-dev libpoppler-glib-dev libleptonica-dev
  imagemagick libtiff-tools qpdf poppler-utils gifsicle
  # OFD library: XML, zip and Boost; its test peers (xmllint, unzip, python3's zipfile), its
  # benchmark's peer (zip) and the Chinese locales its conversion tests run under
  libtinyxml2-dev libzip-dev libboost-dev libboost-filesystem-dev libboost-system-dev libboost-date-time-dev
  libxml2-utils unzip zip python3 locales-all
  # Qt (benchmarks compare against QImage; later deliverables use it)
  qtbase5-dev qttools5-dev-tools
  # user-interface library: Qt's own Chinese translations
  qttranslations5-l10n
  # GUI tests and screenshots of the user-interface library's dialogs (offscreen or X virtual frame buffer, CJK glyphs),
  # and xdotool, which drives WexaScan under the frame buffer as a user would
  xvfb xauth fonts-noto-cjk imagemagick xdotool
  # Java bridge: JNI headers, javac and the virtual machine of its test program
  default-jdk-headless
  # WexaScan: icons of its form (Adwaita, CC-BY-SA 3.0 or LGPL 3), CJK fonts behind its font aliases,
  # fontconfig's tools, and the reader of its JSON reports in the tests
  adwaita-icon-theme fonts-wqy-microhei fonts-arphic-uming fontconfig python3
  # WexaScan's upgrade check: SHA-256 and Ed25519 of upgrade packages
  libssl-dev
)

# The cross build for 64-bit little-endian MIPS (scripts/cross-mips64el.sh): the host's cross
# toolchain and emulator, and the mips64el packages that the script extracts into its own sysroot.
CROSS_MIPS64EL_PACKAGES=(g++-mips64el-linux-gnuabi64 qemu-user mmdebstrap file)
MIPS64EL_PACKAGES=(
  libc6-dev libstdc++-12-dev libgtest-dev libgmock-dev libbenchmark-dev
  uuid-dev libsane-dev libsane1 sane-utils libcjson-dev
  libjpeg-dev libpng-dev libtiff-dev libgif-dev zlib1g-dev libpoppler-glib-dev libleptonica-dev
  qtbase5-dev qttranslations5-l10n
  libtinyxml2-dev libzip-dev libboost-dev libboost-filesystem-dev libboost-system-dev libboost-date-time-dev
  libssl-dev libfreetype-dev
)
# The model builders' inputs (ocr/tools/mkmodels, docseg/tools/mkmp30): not needed by the build or CI, which read the
# committed tables. The jieba dictionary and OpenCC make the committed text statistics
# (ocr/tools/mkmodels/data/derive_text_data.py).
MODELS_PACKAGES=(python3-jieba opencc
  # The training run (mkmodels train): FreeType and Eigen, the training fonts, the fonts held out
  # for its tests, and the bitmap CJK fonts of the screen-font model.
  libfreetype-dev libeigen3-dev
  fonts-noto-cjk fonts-wqy-zenhei fonts-wqy-microhei fonts-arphic-gbsn00lp fonts-arphic-gkai00mp
  fonts-arphic-bsmi00lp fonts-arphic-bkai00mp fonts-dejavu-core fonts-liberation
  fonts-arphic-ukai fonts-arphic-uming fonts-cwtex-ming fonts-hanazono
  xfonts-wqy
  # libdocseg's MP30 model (docseg/tools/mkmp30): further Latin and digit faces for training, and
  # the Latin faces held out for its tests.
  fonts-urw-base35 fonts-freefont-ttf
  # The Western engine's tables (mkmodels western): HarfBuzz for the ligatures set as letter pairs,
  # its training faces, the validation faces its counts and scale are tuned on (bench
  # eng20_glyph_eval and eng20_eval --font), and the faces held out for its accuracy figures (never
  # used in tuning); its italic templates take letters of two faces of texlive-fonts-recommended, and its
  # trial sets faces of that package and of fonts-noto-core.
  libharfbuzz-dev fonts-dejavu-extra fonts-liberation2 fonts-croscore fonts-open-sans fonts-sil-gentium
  fonts-ebgaramond fonts-noto-core fonts-noto-mono fonts-crosextra-carlito fonts-crosextra-caladea
  fonts-linuxlibertine texlive-fonts-recommended)
# The page corpus of libdocseg (docseg/tests/pages/make_pages.py): LaTeX with Chinese, the
# renderer, and the Debian texts the pages are set from. CI reads the committed pages.
CORPUS_PACKAGES=(texlive-latex-base texlive-latex-recommended texlive-xetex texlive-lang-chinese
  texlive-fonts-recommended lmodern fonts-lmodern fonts-noto-cjk poppler-utils python3
  base-files debian-reference-zh-cn debian-reference-zh-tw)
# The acceptance run of searchable documents through WexaScan
# (app/scanner2/src/mainwindow/tests/searchable_scan_acceptance.sh) opens the RTF in LibreOffice; the
# start-up benchmark (bench/startup_window_bench.sh) times GNOME Document Scanner beside WexaScan, on a
# session bus of its own.
ACCEPTANCE_PACKAGES=(libreoffice-writer-nogui dbus-daemon)
case "${1:-}" in
  --acceptance) PACKAGES+=("${ACCEPTANCE_PACKAGES[@]}") ;;
  --models) PACKAGES+=("${MODELS_PACKAGES[@]}") ;;
  --corpus) PACKAGES+=("${CORPUS_PACKAGES[@]}") ;;
  --print-mips64el-packages) printf '%s\n' "${MIPS64EL_PACKAGES[@]}"; exit 0 ;;
  --cross-mips64el) PACKAGES+=("${CROSS_MIPS64EL_PACKAGES[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--models | --corpus | --acceptance | --cross-mips64el | --print-mips64el-packages]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# WexaScan paints its texts in the family "微软雅黑" and its documents name the Song families: map them
# onto Debian's CJK fonts, so no glyph is missing (check with: fc-match 微软雅黑; fc-match SimSun).
install_font_aliases() {
  local conf=/etc/fonts/conf.d/65-wexascan-cjk.conf
  local text='<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<!-- WexaScan: Windows CJK family names onto Debian fonts (written by scripts/install-deps.sh). -->
<fontconfig>
  <alias binding="same"><family>微软雅黑</family><prefer><family>WenQuanYi Micro Hei</family><family>Noto Sans CJK SC</family></prefer></alias>
  <alias binding="same"><family>Microsoft YaHei</family><prefer><family>WenQuanYi Micro Hei</family><family>Noto Sans CJK SC</family></prefer></alias>
  <alias binding="same"><family>宋体</family><prefer><family>AR PL UMing CN</family><family>Noto Serif CJK SC</family></prefer></alias>
  <alias binding="same"><family>SimSun</family><prefer><family>AR PL UMing CN</family><family>Noto Serif CJK SC</family></prefer></alias>
  <alias binding="same"><family>新宋体</family><prefer><family>AR PL UMing CN</family><family>Noto Serif CJK SC</family></prefer></alias>
  <alias binding="same"><family>NSimSun</family><prefer><family>AR PL UMing CN</family><family>Noto Serif CJK SC</family></prefer></alias>
  <alias binding="same"><family>Song</family><prefer><family>AR PL UMing CN</family><family>Noto Serif CJK SC</family></prefer></alias>
</fontconfig>'
  if [ -d /etc/fonts/conf.d ] && [ "$(cat "$conf" 2>/dev/null)" != "$text" ]; then
    ${SUDO:-} sh -c "printf '%s\n' '$text' > '$conf'" && fc-cache -f >/dev/null 2>&1 || true
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  install_font_aliases
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
install_font_aliases
