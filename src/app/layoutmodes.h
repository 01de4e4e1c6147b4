#pragma once

#include <array>
#include <cstddef>
#include <string_view>

class QWidget;

namespace lantrove {

// The two layouts of the main window: normal (the window at its designed
// size) and full (maximised, the main controls moved and enlarged). Positions
// are relative to each control's parent; nothing depends on the screen.
enum class Edge { Left, Top, Width, Height };

struct LayoutValue {
    const char *control;
    Edge edge;
    int start; // as the window is built
    int full;
    int normal;
};

// Set in this order, top to bottom.
inline constexpr LayoutValue kLayoutValues[] = {
    {"PnBtn", Edge::Left, 464, 550, 464},
    {"PageControl1", Edge::Height, 433, 548, 433},
    {"PageControl1", Edge::Width, 457, 540, 457},
    {"PageControl2", Edge::Left, 464, 544, 464},
    {"PageControl2", Edge::Height, 385, 500, 385},
    {"Label1", Edge::Left, 8, 65, 10},
    {"Label2", Edge::Left, 8, 25, 8},
    {"Edit3", Edge::Left, 8, 45, 10},
    {"BtnViderliste", Edge::Left, 344, 400, 344},
    {"ListBox1", Edge::Height, 289, 403, 289},
    {"ListBox1", Edge::Width, 433, 520, 433},
    {"ListBox1", Edge::Left, 8, 5, 8},
    {"ListBox1", Edge::Top, 112, 112, 112},
    {"RichEdit1", Edge::Height, 353, 470, 353},
    {"RichEdit1", Edge::Width, 433, 520, 433},
    {"RichEdit1", Edge::Left, 8, 5, 8},
    {"RichEdit1", Edge::Top, 48, 45, 48},
    {"WebBrowser1", Edge::Height, 321, 440, 325},
    {"WebBrowser1", Edge::Width, 433, 520, 433},
    {"WebBrowser1", Edge::Left, 8, 5, 8},
    {"WebBrowser1", Edge::Top, 58, 59, 58},
    {"Labadresse", Edge::Top, 386, 502, 386},
    {"ComboBoxUrl", Edge::Width, 436, 525, 436},
    {"ComboBoxUrl", Edge::Left, 5, 5, 5},
    {"BtnValider", Edge::Left, 401, 455, 401},
    {"BtnValider", Edge::Top, 5, 5, 5},
    {"Panel2", Edge::Left, 8, 50, 8},
    {"Panel2", Edge::Top, 8, 50, 8},
    {"Panel3", Edge::Left, 8, 50, 8},
    {"Panel3", Edge::Top, 208, 250, 208},
    {"ListMusi", Edge::Height, 359, 475, 359},
    {"ListProg", Edge::Height, 359, 475, 359},
    {"ListLogi", Edge::Height, 359, 475, 359},
    {"ListDelp", Edge::Height, 359, 475, 359},
    {"ListInte", Edge::Height, 359, 475, 359},
    {"ListPers", Edge::Height, 359, 475, 359},
    {"ListDive", Edge::Height, 359, 475, 359},
    {"ListRess", Edge::Height, 359, 475, 359},
    {"ListPer1", Edge::Height, 359, 475, 359},
    {"ListPer2", Edge::Height, 359, 475, 359},
};

// A control's geometry in the full layout, from the table: left, top, width,
// height (the order of Edge).
constexpr std::array<int, 4> fullGeometry(std::string_view control)
{
    std::array<int, 4> geometry{};
    for (const LayoutValue &value : kLayoutValues) {
        if (control == value.control)
            geometry[size_t(value.edge)] = value.full;
    }
    return geometry;
}

inline constexpr std::array<int, 4> kFullBrowserGeometry = fullGeometry("WebBrowser1");

enum class Layout { Full, Normal };

// Whether a window of that size (its frame included) is really maximised on
// an area of that size. A compositor that ignores the request, or tiles the
// window beside others, leaves it smaller; a Wayland client does not know
// the panels it must leave room for, so a margin of an eighth is allowed.
constexpr bool fillsArea(int windowWidth, int windowHeight, int areaWidth, int areaHeight)
{
    return windowWidth * 8 >= areaWidth * 7 && windowHeight * 8 >= areaHeight * 7;
}

// Sets every value of one layout on the window's controls, in table order.
void applyLayout(QWidget &window, Layout layout);

// Sets one edge of a control, leaving the others as they are.
void setEdge(QWidget &control, Edge edge, int value);

} // namespace lantrove
