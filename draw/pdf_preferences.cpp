// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/pdf_preferences.h"

// qpdf's old PointerHolder is not used here: say so, as its header asks.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

std::optional<std::string> WithoutPrintScaling(const std::string& pdf) {
  try {
    QPDF document;
    document.setSuppressWarnings(true);
    document.processMemoryFile("drawing.pdf", pdf.data(), pdf.size());
    document.getRoot().replaceKey("/ViewerPreferences",
                                  QPDFObjectHandle::parse("<< /PrintScaling /None >>"));
    QPDFWriter writer(document);
    writer.setOutputMemory();
    // The same drawing gives the same bytes: no random document ID.
    writer.setStaticID(true);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}
