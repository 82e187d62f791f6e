/*
 * Joins a block of grid cells into tab-separated lines. quoted() wraps the cells whose text would
 * otherwise break the rows and columns apart, so "a, tab, b" stays one cell when pasted.
 */
#include "platform/grid/clipboardtext.h"

#include "platform/grid/gridcells.h"

namespace tw {

namespace {

QString quoted(const QString &text)
{
    if (!text.contains(u'\t') && !text.contains(u'\n') && !text.contains(u'\r') && !text.contains(u'"'))
        return text;
    return u'"' + QString(text).replace(u"\""_qs, u"\"\""_qs) + u'"';
}

}  // namespace

QString clipboardText(const GridCells &cells, const CellBlock &block)
{
    if (block.bottom < block.top || block.right < block.left)
        return {};
    // One cell skips the quoting and both callbacks.
    if (block.top == block.bottom && block.left == block.right)
        return cells.textMatrix(block.top, block.left);
    QString out;
    for (int r = block.top; r <= block.bottom; ++r) {
        bool first = true;
        for (int c = block.left; c <= block.right; ++c) {
            if (block.hidden && block.hidden(c))
                continue;
            if (!first)
                out += u'\t';
            // Cleared for unselected cells too: they leave an empty place between tabs, so the
            // columns stay lined up.
            first = false;
            if (!block.selected || block.selected(r, c))
                out += quoted(cells.textMatrix(r, c));
        }
        out += u'\n';
    }
    return out;
}

}  // namespace tw
