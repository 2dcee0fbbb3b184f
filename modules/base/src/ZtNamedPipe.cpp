// Named pipes: argument checks only; this platform moves no data through them.
#include "ZtNamedPipe.h"

ZtResult ZtBase_OpenNamedPipeServer(const ZtChar* name, ZtNamedPipeServer__** server) {
  if (!name || !server) return ZTBASE_ERR_INVALIDARG;
  return ZTBASE_ERR_OK;  // no handle is made; *server is left as it was
}

ZtResult ZtBase_OpenNamedPipeClient(const ZtChar* name, ZtNamedPipeClient__** client) {
  if (!name || !client) return ZTBASE_ERR_INVALIDARG;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_NamedPipeServerWrite(ZtNamedPipeServer__* server, const ZtByte* data, ZtUInt size) {
  if (!server || !data || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_NamedPipeServerRead(ZtNamedPipeServer__* server, ZtByte* data, ZtUInt size) {
  if (!server || !data || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_NamedPipeServerStop(ZtNamedPipeServer__* server) {
  return server ? ZTBASE_ERR_OK : ZTBASE_ERR_INVALIDARG;
}

ZtResult ZtBase_NamedPipeClientWrite(ZtNamedPipeClient__* client, const ZtByte*, ZtUInt) {
  return client ? ZTBASE_ERR_OK : ZTBASE_ERR_INVALIDARG;
}

ZtResult ZtBase_NamedPipeClientRead(ZtNamedPipeClient__* client, ZtByte*, ZtUInt) {
  return client ? ZTBASE_ERR_OK : ZTBASE_ERR_INVALIDARG;
}

ZtResult ZtBase_NamedPipeClientStop(ZtNamedPipeClient__* client) {
  return client ? ZTBASE_ERR_OK : ZTBASE_ERR_INVALIDARG;
}

// No handle record is ever made on this platform, so closing has nothing to release.
ZtResult ZtBase_CloseNamedPipeServer(ZtNamedPipeServer__* server) {
  return server ? ZTBASE_ERR_OK : ZTBASE_ERR_INVALIDARG;
}

ZtResult ZtBase_CloseNamedPipeClient(ZtNamedPipeClient__* client) {
  return client ? ZTBASE_ERR_OK : ZTBASE_ERR_INVALIDARG;
}
