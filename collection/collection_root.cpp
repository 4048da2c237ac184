/*
 * Finds the collection's view of a clip's root, with a detached root that owns an empty one-frame
 * clip.
 */
#include "collection/collection_root.h"

namespace velk {

DetachedCollectionRoot::DetachedCollectionRoot() : clip_(std::make_unique<Clip>(1)) {}
DetachedCollectionRoot::~DetachedCollectionRoot() = default;

CollectionRoot& collectionRoot(Clip& c) {
  return rootView<CollectionRoot, DetachedCollectionRoot>(c, "collection's state");
}

}  // namespace velk
