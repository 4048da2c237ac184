// The game library's anchor; the subsystem folders add their sources.
