// The image's property table.
#include "objects/ImageObject.h"

namespace zeljs::objects {

using values::NameId;

namespace {

using namespace hostTable;

constexpr HostProperty kImageProperties[] = {
    host(NameId::Src, true), host(NameId::Lowsrc, true),
    host(NameId::Name, false), host(NameId::Width, false), host(NameId::Height, false),
    host(NameId::Hspace, false), host(NameId::Vspace, false), host(NameId::Border, false),
    host(NameId::Complete, false),
    handler(NameId::Onload), handler(NameId::Onabort), handler(NameId::Onerror),
};

} // namespace

const HostProperty* ImageObject::propertyTable(int32_t& count) const { return rowsOf(kImageProperties, count); }

} // namespace zeljs::objects
