// The history list's property table.
#include "objects/HistoryObject.h"

namespace zeljs::objects {

using values::NameId;

namespace {

using namespace hostTable;

constexpr HostProperty kHistoryProperties[] = {
    host(NameId::Length, false),
    method(NameId::Back, 1107), method(NameId::Forward, 1108), method(NameId::Go, 1109),
};

} // namespace

const HostProperty* HistoryObject::propertyTable(int32_t& count) const { return rowsOf(kHistoryProperties, count); }

} // namespace zeljs::objects
