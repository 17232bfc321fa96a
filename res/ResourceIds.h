/*
 * Gives every command, control, resource, status-pane and string id a named integer, grouped by
 * kind. Menus.h, Dialogs.h and Cursors.h refer to these names. Some numbers also appear in picture
 * file names, such as 128 in icon128.png and 146 in splash146.png. Some names are aliases that
 * give the same value, such as IDC_POLARANGLE_SPIN and IDC_POLAR_SPIN.
 */
#pragma once

// Numeric command, control and resource identifiers shared by the subsystems.

// Resources.
inline constexpr int IDR_MAINFRAME = 128;  // main menu, accelerators, toolbar A, app icon
inline constexpr int IDI_STARFILE = 129;
inline constexpr int IDR_VIEWFILETYPE = 130;
inline constexpr int IDB_STAR_FIRST = 131;  // star pictures 131 .. 138, by spectral class
// Matches the picture ":/images/splash146.png" that the About box shows first.
inline constexpr int IDB_SPLASH = 146;
// Pictures named after the viewpoint groups: 148..150 here and 155..157 below.
inline constexpr int IDB_AZIMUTH = 148;
inline constexpr int IDB_POLARANGLE = 149;
inline constexpr int IDB_DISTANCE = 150;
// kToolbarResources pairs this id with kToolbar151, and IDR_SHOWBAR with kToolbar153.
inline constexpr int IDR_MODEBAR = 151;
inline constexpr int IDR_SHOWBAR = 153;
inline constexpr int IDB_SCALE = 155;
inline constexpr int IDB_VIEWANGLE = 156;
inline constexpr int IDB_EYESEPARATION = 157;
// Paired with kToolbar158, the only toolbar list without gaps.
inline constexpr int IDR_MENUIMAGES = 158;
// Cursors.h pairs this id with ":/images/cursor166.png" and a hot spot at (6, 0).
inline constexpr int IDC_HYPERLINK_CURSOR = 166;

// Dialog templates.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_SETLINELIMIT = 139;
inline constexpr int IDD_SCALEFACTOR = 140;
inline constexpr int IDD_VIEWANGLE = 148;
inline constexpr int IDD_EYESEPARATION = 149;
inline constexpr int IDD_SETORIGINDISTANCE = 160;
inline constexpr int IDD_SETORIGIN = 161;
inline constexpr int IDD_PROGRESS = 162;
// The Line Wizard dialog, 410 by 305 in Dialogs.h.
inline constexpr int IDD_LINEWIZARD = 165;
inline constexpr int IDD_RESETCOLOR = 167;

// Dialog controls.
inline constexpr int IDOK = 1;
// OK uses 1 in every dialog table of Dialogs.h, and Cancel uses 2 in all of them except the About
// box.
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_VALUE_EDIT = 1001;  // line limit, scale factor
inline constexpr int IDC_VIEWANGLE_SLIDER = 1002;
inline constexpr int IDC_ORIGIN_Y = 1002;
inline constexpr int IDC_ORIGIN_Z = 1003;
inline constexpr int IDC_EYESEPARATION_EDIT = 1077;
inline constexpr int IDC_MAIL_LINK = 1078;
inline constexpr int IDC_WEB_LINK = 1079;
inline constexpr int IDC_VERSION_TEXT = 1080;
inline constexpr int IDC_COPYRIGHT_TEXT = 1081;
inline constexpr int IDC_MAXDISTANCE_EDIT = 1082;
// The origin dialog's star list, which takes kStyleSort.
inline constexpr int IDC_STAR_COMBO = 1083;
inline constexpr int IDC_DEFAULT_SOL = 1084;
// X is 1085 while Y and Z are 1002 and 1003, so the three are not consecutive.
inline constexpr int IDC_ORIGIN_X = 1085;
inline constexpr int IDC_PROGRESS_BAR = 1086;
inline constexpr int IDC_PROGRESS_TEXT = 1087;
inline constexpr int IDC_GRID_PLACEHOLDER = 1088;
inline constexpr int IDC_CLEAR_ALL = 1089;
inline constexpr int IDC_ADD_CLOSEST_NEIGHBOR = 1090;
inline constexpr int IDC_ADD_LINE_LIMIT = 1091;
inline constexpr int IDC_LINE_LIMIT_EDIT = 1092;

// Status panes.
inline constexpr int ID_SEPARATOR = 0;
inline constexpr int ID_INDICATOR_COORDTYPE = 101;
inline constexpr int ID_INDICATOR_MODE = 102;
inline constexpr int ID_INDICATOR_SCALE = 103;
inline constexpr int ID_INDICATOR_LIMIT = 104;
inline constexpr int ID_INDICATOR_EYE = 105;
inline constexpr int ID_INDICATOR_ANGLE = 116;
inline constexpr int ID_INDICATOR_SEP = 117;

// The six viewpoint groups on toolbar A: spin, label and picture of each.
inline constexpr int IDC_AZIMUTH_SPIN = 107;
// The order within each trio varies: azimuth runs spin, label, icon (107..109); polar angle runs
// icon, label, spin (110..112); view angle runs icon, spin, label (123..125). No single offset
// maps one member of a trio to another.
inline constexpr int IDC_AZIMUTH_LABEL = 108;
inline constexpr int IDC_AZIMUTH_ICON = 109;
inline constexpr int IDC_POLARANGLE_ICON = 110;
inline constexpr int IDC_POLARANGLE_LABEL = 111;
inline constexpr int IDC_POLAR_SPIN = 112;
// An alias: both names give 112.
inline constexpr int IDC_POLARANGLE_SPIN = IDC_POLAR_SPIN;
inline constexpr int IDC_DISTANCE_ICON = 113;
inline constexpr int IDC_DISTANCE_LABEL = 114;
inline constexpr int IDC_DISTANCE_SPIN = 115;
inline constexpr int IDC_SCALE_ICON = 120;
inline constexpr int IDC_SCALE_LABEL = 121;
inline constexpr int IDC_SCALE_SPIN = 122;
inline constexpr int IDC_VIEWANGLE_ICON = 123;
inline constexpr int IDC_VIEWANGLE_SPIN = 124;
inline constexpr int IDC_VIEWANGLE_LABEL = 125;
inline constexpr int IDC_EYESEPARATION_ICON = 126;
inline constexpr int IDC_EYESEPARATION_LABEL = 127;
inline constexpr int IDC_EYESEP_SPIN = 128;
// An alias: both names give 128.
inline constexpr int IDC_EYESEPARATION_SPIN = IDC_EYESEP_SPIN;

// View commands: display switches and choices.
inline constexpr int ID_VIEW_LINESTOCLOSESTNEIGHBOR = 32776;
inline constexpr int ID_VIEW_SHOWCOORDS = 32777;
// The display modes flat, cross-eyed, wide-eyed and anaglyph are 32778..32781, in the same order
// as their menu entries.
inline constexpr int ID_VIEW_FLATVIEW = 32778;
inline constexpr int ID_VIEW_CROSSEYEDVIEW = 32779;
inline constexpr int ID_VIEW_WIDEEYEDVIEW = 32780;
inline constexpr int ID_VIEW_ANAGLYPHVIEW = 32781;
inline constexpr int ID_VIEW_LINESWITHINSETLIMIT = 32782;
inline constexpr int ID_VIEW_SETTHELIMIT = 32783;
inline constexpr int ID_VIEW_EQUATORIALCOORDS = 32784;
inline constexpr int ID_VIEW_GALACTICCOORDS = 32785;
inline constexpr int ID_VIEW_SHOWLINES = 32787;
inline constexpr int ID_VIEW_SETSCALEFACTOR = 32788;
inline constexpr int ID_VIEW_SHOWNAMES = 32789;
// The mode-bar buttons for those four modes use 32791 and 32793..32795.
inline constexpr int ID_MODEBAR_FLAT = 32791;
inline constexpr int ID_MODEBAR_UNUSED = 32792;  // in the mode-button range, on no bar
inline constexpr int ID_MODEBAR_CROSSEYED = 32793;
inline constexpr int ID_MODEBAR_WIDEEYED = 32794;
inline constexpr int ID_MODEBAR_ANAGLYPH = 32795;
// The coordinate-mode buttons sit apart from the display-mode buttons, at 32803 and 32804.
inline constexpr int ID_MODEBAR_EQUATORIAL = 32803;
inline constexpr int ID_MODEBAR_GALACTIC = 32804;
inline constexpr int ID_VIEW_SHOWCOORDDECIMALS = 32814;
// Classes O, B, A, F, G, K, M and unknown form the run 32816..32823, in the same order as the
// class colour commands 32837..32844, so class i is 32816 + i here and 32837 + i there.
inline constexpr int ID_VIEW_CLASSO = 32816;
inline constexpr int ID_VIEW_CLASSB = 32817;
inline constexpr int ID_VIEW_CLASSA = 32818;
inline constexpr int ID_VIEW_CLASSF = 32819;
inline constexpr int ID_VIEW_CLASSG = 32820;
inline constexpr int ID_VIEW_CLASSK = 32821;
inline constexpr int ID_VIEW_CLASSM = 32822;
inline constexpr int ID_VIEW_CLASSUNKNOWN = 32823;
inline constexpr int ID_VIEW_PICTURES = 32824;
inline constexpr int ID_VIEW_CROSSHAIRS = 32825;
inline constexpr int ID_VIEW_ALTITUDEFROMXYPLANE = 32826;
inline constexpr int ID_VIEW_LINESHADOWONXYPLANE = 32828;
inline constexpr int ID_VIEW_SHOWXYPLANE = 32829;
inline constexpr int ID_VIEW_RADIALSONXYPLANE = 32858;
inline constexpr int ID_VIEW_SHOWXYZAXIS = 32884;
inline constexpr int ID_VIEW_SHOWXZPLANE = 32888;
inline constexpr int ID_VIEW_SHOWYZPLANE = 32889;
inline constexpr int ID_VIEW_ALTITUDEFROMXZPLANE = 32894;
inline constexpr int ID_VIEW_ALTITUDEFROMYZPLANE = 32895;
inline constexpr int ID_VIEW_SETCOORDORIGIN = 32937;
inline constexpr int ID_VIEW_EXCLUDESTARSTOODISTANT = 32938;
inline constexpr int ID_VIEW_SETEXCLUSIONDISTANCE = 32939;
inline constexpr int ID_VIEW_LABELLINELENGTHS = 32940;
inline constexpr int ID_VIEW_SETCUSTOMIZED = 32946;
inline constexpr int ID_VIEW_CUSTOMIZEDLINES = 32948;

// View commands: dialogs, colours and fonts.
inline constexpr int ID_VIEW_SETVIEWANGLE = 32850;
inline constexpr int ID_VIEW_SETEYESEPARATION = 32851;
inline constexpr int ID_COLOR_SETLINECOLOR = 32830;
inline constexpr int ID_COLOR_SETNAMECOLOR = 32831;
inline constexpr int ID_COLOR_SETALTITUDELINECOLOR = 32832;
inline constexpr int ID_COLOR_SETCOORDCOLOR = 32833;
inline constexpr int ID_COLOR_SETBACKGROUNDCOLOR = 32834;
inline constexpr int ID_FONTS_SETNAMEFONT = 32835;
inline constexpr int ID_FONTS_SETCOORDFONT = 32836;
inline constexpr int ID_COLOR_SETCLASSOCOLOR = 32837;
inline constexpr int ID_COLOR_SETCLASSBCOLOR = 32838;
inline constexpr int ID_COLOR_SETCLASSACOLOR = 32839;
inline constexpr int ID_COLOR_SETCLASSFCOLOR = 32840;
inline constexpr int ID_COLOR_SETCLASSGCOLOR = 32841;
inline constexpr int ID_COLOR_SETCLASSKCOLOR = 32842;
inline constexpr int ID_COLOR_SETCLASSMCOLOR = 32843;
inline constexpr int ID_COLOR_SETCLASSXCOLOR = 32844;
inline constexpr int ID_COLOR_SETXYPLANECOLOR = 32846;
inline constexpr int ID_COLOR_SETAXISCOLOR = 32883;
inline constexpr int ID_COLOR_SETXZPLANECOLOR = 32890;
inline constexpr int ID_COLOR_SETYZPLANECOLOR = 32891;
inline constexpr int ID_COLOR_RESETTODEFAULTCOLORS = 32952;

// File and frame commands of the program.
inline constexpr int ID_FILE_SAVESCREENASBMPFILE = 32845;
inline constexpr int ID_CONTROLS_MODEBAR = 32860;
inline constexpr int ID_CONTROLS_SHOWBAR = 32878;
inline constexpr int ID_FILE_SAVEVIEW = 32881;
inline constexpr int ID_FILE_LOADVIEW = 32882;

// The framework's standard commands.
inline constexpr int ID_FILE_NEW = 57600;
// ID_FILE_NEW and ID_FILE_SAVE appear only in kAccelerators, not in kMainMenu.
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
// The recent-file ids run from 57616 to ID_FILE_MRU_LAST at 57631, 16 values; kMainMenu lists only
// the first.
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_FILE_MRU_LAST = 57631;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_HELP_FINDER = 57667;
inline constexpr int ID_CONTEXT_HELP = 57669;
// kAccelerators sends this id for F1 and ID_CONTEXT_HELP for Shift+F1.
inline constexpr int ID_HELP = 57670;
inline constexpr int ID_DEFAULT_HELP = 57671;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;

// Control bars; the framework's two bar toggles use the bar ids as command ids.
inline constexpr int AFX_IDW_TOOLBAR = 59392;
// One above the tool bar; the mode and show bars follow at 59396 and 59397.
inline constexpr int AFX_IDW_STATUS_BAR = 59393;
inline constexpr int IDW_MODEBAR = 59396;
inline constexpr int IDW_SHOWBAR = 59397;
inline constexpr int ID_VIEW_TOOLBAR = AFX_IDW_TOOLBAR;
inline constexpr int ID_VIEW_STATUS_BAR = AFX_IDW_STATUS_BAR;

// The placeholder id of toolbar A's first button, replaced by the slot of the six groups.
inline constexpr int ID_TOOLBAR_SLOT_PLACEHOLDER = 65535;

// Strings of the framework.
inline constexpr int AFX_IDS_APP_TITLE = 57344;
// String ids: title 57344 and idle message 57345, with the open-file and all-files filter strings
// at 61440 and 61442.
inline constexpr int AFX_IDS_IDLEMESSAGE = 57345;
inline constexpr int AFX_IDS_OPENFILE = 61440;
inline constexpr int AFX_IDS_ALLFILTER = 61442;
