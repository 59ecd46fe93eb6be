/*
 * Maps the upload-token reply's data: the bucket name and the token itself.
 */
#include "models/api/QiniuTokenModel.h"

namespace api {

void QiniuTokenModel::describe(foundation::ModelMapper::Fields<QiniuTokenModel>& f) {
    f.field("bucket", &QiniuTokenModel::bucket);
    f.field("token", &QiniuTokenModel::token);
}

}  // namespace api
