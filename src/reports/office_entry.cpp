// The one symbol that libmorrowby_office.so exports.
#include "office_library.h"

extern "C" __attribute__((visibility("default"))) const morrowby::OfficeEntry* morrowby_office_entry()
{
    static const morrowby::OfficeEntry entry{&morrowby::findSoffice, &morrowby::startLibreOffice,
                                             &morrowby::libreOfficeProcessId};
    return &entry;
}
