// The link's property table.
#include "objects/LinkObject.h"

namespace zeljs::objects {

using values::NameId;

namespace {

using namespace hostTable;

constexpr HostProperty kLinkProperties[] = {
    host(NameId::Hash, true), host(NameId::Href, true), host(NameId::Host, true), host(NameId::Port, true),
    host(NameId::Target, true), host(NameId::Search, true), host(NameId::Pathname, true),
    host(NameId::Hostname, true), host(NameId::Protocol, true),
    handler(NameId::Onclick), handler(NameId::Onmouseover), handler(NameId::Onmouseout),
};

} // namespace

const HostProperty* LinkObject::propertyTable(int32_t& count) const { return rowsOf(kLinkProperties, count); }

} // namespace zeljs::objects
