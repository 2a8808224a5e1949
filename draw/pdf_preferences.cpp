// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/pdf_preferences.h"

// qpdf's old PointerHolder is not used here: say so, as its header asks.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace {

std::optional<std::string> Rewritten(const std::string& pdf, bool printAtTrueSize) {
  try {
    QPDF document;
    document.setSuppressWarnings(true);
    document.processMemoryFile("drawing.pdf", pdf.data(), pdf.size());
    if (printAtTrueSize) {
      document.getRoot().replaceKey("/ViewerPreferences",
                                    QPDFObjectHandle::parse("<< /PrintScaling /None >>"));
    }
    QPDFObjectHandle info = document.getTrailer().getKey("/Info");
    if (info.isDictionary()) {
      info.removeKey("/CreationDate");
      info.removeKey("/ModDate");
    }
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.setStaticID(true);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> WithoutPrintScaling(const std::string& pdf) {
  return Rewritten(pdf, true);
}

std::optional<std::string> WithoutCreationDate(const std::string& pdf) {
  return Rewritten(pdf, false);
}
