#include "collection/collection_root.h"

namespace velk {

DetachedCollectionRoot::DetachedCollectionRoot() : clip_(std::make_unique<Clip>(1)) {}
DetachedCollectionRoot::~DetachedCollectionRoot() = default;

CollectionRoot& collectionRoot(Clip& c) {
  static DetachedCollectionRoot standIn;
  return rootView<CollectionRoot>(c, standIn, "collection's state");
}

}  // namespace velk
