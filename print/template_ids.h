// Ids of custom page templates: a time stamp, made unique among the catalogue's templates and
// the album's pages, so that finding, renaming and deleting a template by its id and reading
// an album page's cells back always reach the right one.
#pragma once

#include <string>
#include <vector>

#include "print/album.h"
#include "print/page_template.h"

namespace korvo {

// id, or id with "-2", "-3" ... appended, whichever is the first that no template of the
// catalogue and no page of the album has (compared without regard to letter case, as
// Find_Template compares).
std::string Unique_Template_ID(const std::string& id, const Template_Catalogue& catalogue,
                               const std::vector<Album_Page>& pages);

// "Custom-yyyymmdd-hhnnss" of the date value now, with "-2", "-3" ... appended while a
// template of the catalogue or a page of the album already has that id (compared without
// regard to letter case, as Find_Template compares).
std::string New_Custom_Template_ID(const Template_Catalogue& catalogue,
                                   const std::vector<Album_Page>& pages, double now);

}  // namespace korvo
