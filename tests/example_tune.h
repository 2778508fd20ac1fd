// The complete example tune of the tune layout, as TeX: X:1, T:Example,
// M:2/4, L:1/8, K:G and the body «GA Bc|d2 z2|]», all settings off. The
// writer's tests build its symbols by hand; the end-to-end tests read it
// from ABC.
#pragma once

namespace example_tune {

inline constexpr char kAbc[] = "X:1\nT:Example\nM:2/4\nL:1/8\nK:G\nGA Bc|d2 z2|]\n";

// The header texts, alike in every variant.
inline constexpr char kHeaderTexts[] =
    "\\def\\Xtrue{Y}\\def\\Xstring{1}\n"
    "\\def\\Ttrue{Y}\\def\\Tstring{Example}\n"
    "\\def\\Strue{N}\n\\def\\Ctrue{N}\n\\def\\Atrue{N}\n\\def\\Ntrue{N}\n"
    "\\def\\Tatrue{N}\n\\def\\Tbtrue{N}\n\\def\\Ptrue{N}\n";

// From the header macro to the empty line after the tune, under MusicTeX.
inline constexpr char kMusicTeX[] =
    "\\tune{\\header%\n"
    "\\generalsignature{1}%\n"
    "\\generalmeter{\\meterfrac{2}{4}}%\n"
    "\\normal\\elemskip=8.5pt%\n"
    "\\debutmorceau%\n"
    "\\notes\\Ibu0gh1\\qh0g\\tbu0\\qh0h%\n"
    "\\Ibl0ij1\\qb0i\\tbl0\\qb0j%\n"
    "\\enotes%\n"
    "\\barre% no 1\n"
    "\\notes\\ql k\\qp\\enotes%\n"
    "\\setdoubleBAR%\n"
    "\\barre% no 2\n"
    "\\hfil\\zsuspmorceau%\n"
    "}%\n"
    "\n";

// The same under the MusiXTeX variants.
inline constexpr char kMusiXTeX[] =
    "\\tune{\\header%\n"
    "\\generalsignature{1}%\n"
    "\\generalmeter{\\meterfrac{2}{4}}%\n"
    "\\startpiece%\n"
    "\\notes\\Ibu0gh1\\qb0g\\tbu0\\qb0h%\n"
    "\\Ibl0ij1\\qb0i\\tbl0\\qb0j%\n"
    "\\enotes%\n"
    "\\bar% no 1\n"
    "\\notes\\ql k\\qr\\enotes%\n"
    "\\setdoubleBAR%\n"
    "\\stoppiece% bar no 2\n"
    "}%\n"
    "\n";

}  // namespace example_tune
