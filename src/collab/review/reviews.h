#pragma once

#include <string_view>

#include "base/result.h"
#include "collab/collab.h"
#include "json/value.h"

/// Changes that another member listens to before they go into main.
namespace tessolar::collab {

/// Posts the newest save as a review. Fails when it holds nothing that the base lacks.
Result<json::Value> send_for_review(Collab& collab, std::string_view project_id, std::string_view note);

/// Combines the review's changes with main in a preview set and opens it in Live, or answers the choices that this
/// needs, for `resolve`. The listener's own set stays as it is.
Result<json::Value> review_open(Collab& collab, std::string_view project_id, std::string_view review_id);

/// Makes the preview the next version of main. When main has moved on, builds a new preview to listen to instead.
/// A blank `note` stands for the one that the review was sent with.
Result<json::Value> review_accept(Collab& collab, std::string_view project_id, std::string_view review_id,
                                  std::string_view note);

/// Removes what listening left on this computer. The review stays open on the service.
Result<json::Value> review_close(Collab& collab, std::string_view project_id, std::string_view review_id);

}  // namespace tessolar::collab
