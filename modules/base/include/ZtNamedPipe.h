// Named pipes: on this platform only argument checks; no data is ever moved.
#ifndef ZTNAMEDPIPE_H
#define ZTNAMEDPIPE_H

#include "ZtBaseDef.h"

// Server and client ends are separate incomplete types, so C++ rejects a handle passed to the
// other end's calls. Each end is opened through an out-parameter and has its own write, read, stop
// and close entries.
typedef struct ZtNamedPipeServer__ ZtNamedPipeServer__;
typedef struct ZtNamedPipeClient__ ZtNamedPipeClient__;

// Reads and writes take the size by value and return only a result code, so a partial byte count
// cannot be reported.
ZTBASE_API ZtResult ZtBase_OpenNamedPipeServer(const ZtChar* name, ZtNamedPipeServer__** server);
ZTBASE_API ZtResult ZtBase_OpenNamedPipeClient(const ZtChar* name, ZtNamedPipeClient__** client);
ZTBASE_API ZtResult ZtBase_NamedPipeServerWrite(ZtNamedPipeServer__* server, const ZtByte* data, ZtUInt size);
ZTBASE_API ZtResult ZtBase_NamedPipeServerRead(ZtNamedPipeServer__* server, ZtByte* data, ZtUInt size);
ZTBASE_API ZtResult ZtBase_NamedPipeServerStop(ZtNamedPipeServer__* server);
ZTBASE_API ZtResult ZtBase_NamedPipeClientWrite(ZtNamedPipeClient__* client, const ZtByte* data, ZtUInt size);
ZTBASE_API ZtResult ZtBase_NamedPipeClientRead(ZtNamedPipeClient__* client, ZtByte* data, ZtUInt size);
ZTBASE_API ZtResult ZtBase_NamedPipeClientStop(ZtNamedPipeClient__* client);
ZTBASE_API ZtResult ZtBase_CloseNamedPipeServer(ZtNamedPipeServer__* server);
ZTBASE_API ZtResult ZtBase_CloseNamedPipeClient(ZtNamedPipeClient__* client);

#endif
