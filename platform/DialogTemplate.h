#pragma once

#include <span>

// A dialog described as a table of controls in dialog units, as a resource template
// describes it; res/Dialogs.h holds the program's tables.
namespace px {

enum class ControlKind {
    Static,    // a text label
    GroupBox,  // a titled frame drawn behind the controls it encloses
    Edit,      // a one-line text field
    PushButton,
    DefPushButton,  // the default button, pressed by Enter
    CheckBox,
    RadioButton,
    ComboBox,  // a drop-down list
    Slider,    // a horizontal track bar
    Icon,      // a picture from the resources (text: its resource path)
    Frame,     // an empty frame
    Custom,    // a placeholder the dialog replaces with its own widget
};

// Control styles, combined with |.
enum ControlStyle : unsigned {
    kStyleNone = 0,
    kStyleCenter = 1u << 0,     // static text centred
    kStyleRight = 1u << 1,      // static text right-aligned
    kStyleSunken = 1u << 2,     // sunken edge (statics, icons, frames)
    kStyleGroup = 1u << 3,      // starts a new group of radio buttons
    kStyleSort = 1u << 4,       // combo box keeps its items sorted
    kStyleAutoTicks = 1u << 5,  // slider shows a tick at every position
    kStyleDisabled = 1u << 6,
    kStyleNoPrefix = 1u << 7,  // static text shows "&" as it is
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, cx, cy;
    unsigned style = kStyleNone;
};

struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy;  // the client area
    const char* fontFace;
    int pointSize;
    std::span<const ControlTemplate> controls;
};

}  // namespace px
