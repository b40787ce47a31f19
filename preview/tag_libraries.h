// The renderers of the CMS's tag libraries, one file each (lib_NAME).
#pragma once

#include <cstddef>

#include "preview/page.h"
#include "preview/tag_template.h"
#include "preview/tag_value.h"

namespace tagwright::preview {

// Lists of documents.
TagValue lib_arclist(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_arclistsg(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_likearticle(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_likesgpage(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_channel(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_channelartlist(Page& page, TagTemplate& tpl, std::size_t i);

// Friend links, named texts, hot searches, tags, any table's rows, a
// member, and a template's own SELECT.
TagValue lib_flink(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_hotwords(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_loop(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_memberinfos(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_mytag(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_sql(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_sonchannel(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_tag(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_type(Page& page, TagTemplate& tpl, std::size_t i);

// The editor's name, newest comments and members, kinds of friend links,
// and the QR code service's script.
TagValue lib_adminname(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_feedback(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_flinktype(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_memberlist(Page& page, TagTemplate& tpl, std::size_t i);
TagValue lib_qrcode(Page& page, TagTemplate& tpl, std::size_t i);

}  // namespace tagwright::preview
