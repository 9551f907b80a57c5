#pragma once

#include <QList>

#include "pdf_document_text.h"

class PdfPageCanvas;

// Lays the paragraphs out and draws them on text pages, each page with its numbered footer, from
// the canvas's current page on (which is always drawn, whatever the text).
//
// A line goes on the page when it fits in the text area below the lines before it, else it opens
// the next page at the top of its text area: the spacing after the previous page's last paragraph
// does not carry over. Blank paragraphs take their height between lines but no room at the top of
// a page, so no page starts with a gap or holds nothing but blanks. A heading (a section's, or the
// title of a group of body lines) goes to the next page rather than end a page without the first
// line it heads. Paragraphs are laid out one at a time (and one heading group ahead), so the work
// grows with the length of the text and no more than a few paragraphs are held at once.
void drawTextPages(const QList<PdfParagraph> &paragraphs, PdfPageCanvas &canvas);
