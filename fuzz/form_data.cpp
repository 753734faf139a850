// A form post's body as any client sends it: URL-encoded or multipart under a
// content type of its choosing.
#include "FuzzInput.h"
#include "services/webapi/FormData.h"

using services::webapi::FormData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::string contentType = in.Piece();
    const std::string body = in.Rest();
    for (const auto& form : {FormData::FromUrlEncoded(body), FormData::FromMultipart(body, contentType)}) {
        if (!form) continue;
        for (const auto& part : form->parts()) {
            FUZZ_CHECK(form->Find(part.name) != nullptr);
            FUZZ_CHECK(part.value.size() <= body.size());
        }
    }
    return 0;
}
