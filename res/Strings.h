/*
 * Keeps every user-visible string of the program in one constant array keyed by resource id, so
 * lookups need no loaded resource file. FindString scans the array and hands back the stored
 * pointer, LoadString wraps that result in a QString, and LoadSubString cuts one newline-separated
 * field out of it. Entries are static literals, so the pointers stay valid for the whole run and
 * nothing is freed. Several entries pack more than one field into one string, and callers pick a
 * field by its position.
 */
#pragma once

#include <QString>
#include <string_view>

#include "res/ResourceIds.h"

// The string table: the program's titles, the status panes' start texts and, under each
// command's id, its prompt: the status-bar text, then after a newline its tooltip.
namespace px {

// Pairs a resource id with the literal it stands for; the entry owns nothing, and text points at
// static storage.
struct StringEntry {
    int id;
    const char* text;
};

// Each entry of the recent-file list has the same prompt.
inline constexpr const char* kRecentFilePrompt = "Load this star list or view again\nRecent File";

// Lookup is by value, not by position, so entries may sit in any order; if an id appeared twice,
// the earlier entry would win. The IDR_MAINFRAME text holds seven fields, so
// LoadSubString(IDR_MAINFRAME, 3) gives "Star Data (*.str)" and field 4 gives ".str". The four
// recent-file ids share the one kRecentFilePrompt pointer.
inline constexpr StringEntry kStringTable[] = {
    {IDR_MAINFRAME,
     "Parallaxis\nStar\nStarDat\nStar Data (*.str)\n.str\nParallaxis.Document\nStar Data"},
    {AFX_IDS_APP_TITLE, "Parallaxis"},
    {AFX_IDS_IDLEMESSAGE, "For Help, press F1"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},

    {ID_INDICATOR_COORDTYPE, "Equitorial"},
    {ID_INDICATOR_MODE, "No 3D"},
    {ID_INDICATOR_SCALE, "Scale:100"},
    {ID_INDICATOR_ANGLE, "Angle"},
    {ID_INDICATOR_SEP, "Sep"},
    {ID_INDICATOR_LIMIT, "Lim:2.0"},
    {ID_INDICATOR_EYE, "Eye:"},

    {ID_VIEW_SETCOORDORIGIN, "Sets the center of the co-ordinate system\nSet Coord Origin"},
    {ID_VIEW_EXCLUDESTARSTOODISTANT,
     "Do not display stars too far from coord origin\nExclude stars too distant"},
    {ID_VIEW_SETEXCLUSIONDISTANCE, "Set the limit for the distance filter\nSet exclusion distance"},

    {ID_MODEBAR_EQUATORIAL, "Use Equitorial (Celestial) based co-ordinates\nEquitoral coords"},
    {ID_MODEBAR_GALACTIC, "Use Galactic based co-ordinates\nGalactic coords"},
    {ID_MODEBAR_FLAT, "Flat view mode\nFlat view"},
    {ID_MODEBAR_CROSSEYED, "Cross-Eyed View Mode\nCross-Eyed"},
    {ID_MODEBAR_WIDEEYED, "Wide-Eyed View Mode\nWide-eyed"},
    {ID_MODEBAR_ANAGLYPH, "Anaglyph Glasses Mode\nAnaglyph"},

    {ID_VIEW_SHOWNAMES, "Display the Star Names\nShow Name"},
    {ID_VIEW_SHOWCOORDS, "Display x,y,z coords next to star\nShow Coord"},
    {ID_VIEW_SHOWCOORDDECIMALS, "Display Co-ords with decimal point and tenths unit"},
    {ID_VIEW_SHOWLINES, "Displays selected lines betweens stars\nShow Lines"},
    {ID_VIEW_LINESWITHINSETLIMIT, "Displays lines between stars closer than set limit\nLine Limit"},
    {ID_VIEW_SETTHELIMIT, "Set the limit used with the \"With Set Limit\" option\nSet Line Limit"},
    {ID_VIEW_LINESTOCLOSESTNEIGHBOR,
     "Displays a line between each star and its closest neighbor\nLine Neighbor"},
    {ID_VIEW_CUSTOMIZEDLINES, "Show lines between hand-picked stars\nCustomized Lines"},
    {ID_VIEW_SETCUSTOMIZED, "Invoke manual line selection dialog\nLine Wizard"},
    {ID_VIEW_SHOWXYZAXIS, "Displays the X, Y, and Z axis\nShow XYZ Axis"},
    {ID_VIEW_SHOWXYPLANE, "Displays the X-Y plane\nShow X-Y Plane"},
    {ID_VIEW_ALTITUDEFROMXYPLANE,
     "Displays altitude line from star to X-Y plane\nShow X-Y Altitude Line"},
    {ID_VIEW_ALTITUDEFROMXZPLANE,
     "Displays altitude line from star to X-Z plane\nShow X-Z Altitude Line"},
    {ID_VIEW_ALTITUDEFROMYZPLANE,
     "Displays altitude line from star to Y-Z plane\nShow Y-Z Altitude Line"},
    {ID_VIEW_LINESHADOWONXYPLANE,
     "Displays on the X-Y plane the shadow of any lines\nShow Line Shadow"},
    {ID_VIEW_RADIALSONXYPLANE,
     "Display radial lines on X-Y plane from center to star\nShow Radials"},
    {ID_VIEW_LABELLINELENGTHS, "Labels the lines with their distances\nLabel Line Lengths"},
    {ID_VIEW_CLASSO, "Display spectral class O stars\nShow O"},
    {ID_VIEW_CLASSB, "Display spectral class B stars\nShow B"},
    {ID_VIEW_CLASSA, "Display spectral class A stars\nShow A"},
    {ID_VIEW_CLASSF, "Display spectral class F stars\nShow F"},
    {ID_VIEW_CLASSG, "Display spectral class G stars\nShow G"},
    {ID_VIEW_CLASSK, "Display spectral class K stars\nShow K"},
    {ID_VIEW_CLASSM, "Display spectral class M stars\nShow M"},
    {ID_VIEW_CLASSUNKNOWN, "Display unknown spectral class stars\nShow X"},
    {ID_VIEW_PICTURES, "Show star images as tiny pictures"},
    {ID_VIEW_CROSSHAIRS, "Show stars as geometric cross-hairs"},
    {ID_VIEW_EQUATORIALCOORDS,
     "Use Equitorial (Celestial) co-ordinates, X-Y plane is Equator\nEquitoral coords"},
    {ID_VIEW_GALACTICCOORDS,
     "Use Galactic co-ordinates, X-Y plane is galactic plane\nGalactic coords"},
    {ID_VIEW_FLATVIEW, "This shows the map with no stereo effects whatsoever\nNo Stereo"},
    {ID_VIEW_CROSSEYEDVIEW, "3-D using the \"Cross-Eyed\" viewing method\nCross-Eyed"},
    {ID_VIEW_WIDEEYEDVIEW, "3-D using the \"Wide-Eyed\" viewing method\nWide-eyed"},
    {ID_VIEW_ANAGLYPHVIEW,
     "3-D using red-blue anaglyph glasses (red on left eye)\nRed-Blue glasses"},

    {ID_VIEW_SETSCALEFACTOR, "Sets the magnification value for the image"},
    {ID_VIEW_SETVIEWANGLE, "Sets the angle encompassing the view (normal or fisheye)"},
    {ID_VIEW_SETEYESEPARATION, "Sets the distance between the viewing eyes"},
    {ID_COLOR_SETBACKGROUNDCOLOR, "Set the color used in the background"},
    {ID_COLOR_SETLINECOLOR, "Set the color used to draw lines between stars"},
    {ID_COLOR_SETNAMECOLOR, "Set the color used to draw the star names"},
    {ID_COLOR_SETCOORDCOLOR, "Set the color used to draw the star's co-ords"},
    {ID_COLOR_SETALTITUDELINECOLOR, "Set the color of the star's altitude line"},
    {ID_COLOR_SETXYPLANECOLOR, "Set the color of the X-Y plane and line shadows"},
    {ID_COLOR_RESETTODEFAULTCOLORS, "This sets all the colors to what the program came with."},

    {ID_FILE_LOADVIEW, "Loads in saved information in order to re-create a view"},
    {ID_FILE_SAVEVIEW, "Save all information needed to recreate current view"},
    {ID_FILE_SAVESCREENASBMPFILE, "Save the current screen image as a .BMP file"},

    // The commands the framework brings, in the same manner.
    {ID_FILE_OPEN, "Read a star list file and draw its stars\nLoad Star List"},
    {ID_FILE_PRINT, "Print the star map, tiled over as many pages as it needs\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "See the printed pages of the star map before printing\nPrint Preview"},
    {ID_FILE_PRINT_SETUP, "Pick the printer, the paper and its orientation\nPrint Setup"},
    {ID_FILE_MRU_FILE1, kRecentFilePrompt},
    {ID_FILE_MRU_FILE1 + 1, kRecentFilePrompt},
    {ID_FILE_MRU_FILE1 + 2, kRecentFilePrompt},
    {ID_FILE_MRU_FILE1 + 3, kRecentFilePrompt},
    {ID_APP_EXIT, "Close the star map and end Parallaxis\nExit"},
    {ID_VIEW_TOOLBAR, "Hide or show the bar with the viewpoint controls\nTool bar"},
    {ID_VIEW_STATUS_BAR, "Hide or show the bar of status panes at the bottom\nStatus Bar"},
    {ID_HELP_FINDER, "Open the contents of the Parallaxis help\nHelp Topics"},
    {ID_APP_ABOUT,
     "Displays the version of Parallaxis and where to reach its author\nAbout Parallaxis"},
};

// The string with this id, or nullptr when the table has none.
inline const char* FindString(int id) {
    // A linear scan: the cost grows with the table, and the first entry with a matching id is the
    // one returned.
    for (const StringEntry& entry : kStringTable) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    // Absence is reported as nullptr rather than as text, so callers can tell a missing id from a
    // found one.
    return nullptr;
}

// Found text is decoded as UTF-8, and an id missing from the table yields a null QString, so
// callers of this function never receive a null pointer.
inline QString LoadString(int id) {
    const char* text = FindString(id);
    return text ? QString::fromUtf8(text) : QString();
}

// Sub-string `index` of a newline-separated string (a prompt's status text is 0, its tooltip 1).
inline QString LoadSubString(int id, int index) {
    // section with the same start and end index returns exactly one field. For ID_VIEW_SHOWNAMES,
    // index 0 gives "Display the Star Names" and index 1 gives "Show Name"; for ID_VIEW_PICTURES,
    // which has no newline, index 1 gives an empty string, as does any index for an id the table
    // lacks.
    return LoadString(id).section(QLatin1Char('\n'), index, index);
}

}  // namespace px
