#pragma once

// The retry count of the collection type being edited, program-wide: the collection-type editor
// sets it (1 when it loads, then the Retries of each stored row it reads, then the retries box on
// save) and ombrixdb::AppendCollectionSetup writes it into every stored row. 0 until the editor
// has loaded in this run.
extern int CollectionRetries;
// The terminal program reads the same value as its redial limit.
inline int &RedialLimit = CollectionRetries;
