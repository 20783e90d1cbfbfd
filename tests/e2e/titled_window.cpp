/*
 * Searches the window tree depth first from parent and returns the first window whose XFetchName
 * name equals title, or 0. Each fetched name and child list is freed with XFree, and a failed
 * XQueryTree ends that branch.
 */
#include "titled_window.h"

#include <X11/Xutil.h>

#include <cstring>

Window find_titled(Display* display, Window parent, const char* title)
{
    char* name = nullptr;
    if (XFetchName(display, parent, &name) && name) {
        const bool match = std::strcmp(name, title) == 0;
        XFree(name);
        if (match)
            return parent;
    }
    Window root_return, parent_return, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root_return, &parent_return, &children, &count)) {
        for (unsigned i = 0; i < count && !found; i++)
            found = find_titled(display, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}
