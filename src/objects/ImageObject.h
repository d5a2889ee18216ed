// Images of a page.
#pragma once

#include "objects/HostObject.h"

namespace zeljs::objects {

// An image (class code 27): src and lowsrc can be changed, everything else is
// the host's to report, and its load, abort and error handlers can be set.
class ImageObject final : public HostObject {
public:
    explicit ImageObject(JS_Handle hostHandle) : HostObject(hostHandle) {}

    int classCode() override { return 27; }

protected:
    const HostProperty* propertyTable(int32_t& count) const override;
};

} // namespace zeljs::objects
