#pragma once

// The script that decides every change of a room in Redis but a write of its properties (the write's own
// script below), run with the room's keys:
// KEYS meta (hash), props (hash: key -> "BYTES JSON"), members (list of identities in joining order),
// numbers (hash: member -> number), held (hash: identity -> when, in Redis's milliseconds, its held place
// comes free), log (stream), nodes (hash: member -> the node that serves it).
// ARGV: operation, the room's channel, the log's length, then the operation's own words.
// An entry is its fields, each written as LENGTH ":" TEXT: position, event number (0 for an entry members
// see without one), kind, then the kind's fields.
namespace cardroom::server {

inline constexpr const char* RedisRoomScript = R"lua(
local meta, props, members, numbers, held, log, nodes = KEYS[1], KEYS[2], KEYS[3], KEYS[4], KEYS[5], KEYS[6], KEYS[7]

local function now_ms()
  local t = redis.call('TIME')
  return tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
end
local op, channel, keep = ARGV[1], ARGV[2], ARGV[3]

local function pack(fields)
  local out = {}
  for i = 1, #fields do
    local f = tostring(fields[i])
    out[i] = #f .. ':' .. f
  end
  return table.concat(out)
end

local function append(kind, sequenced, a, b, c)
  local pos = redis.call('HINCRBY', meta, 'pos', 1)
  local seq = 0
  if sequenced then seq = redis.call('HINCRBY', meta, 'seq', 1) end
  local entry = pack({pos, seq, kind, a or '', b or '', c or ''})
  redis.call('XADD', log, 'MAXLEN', '~', keep, pos .. '-0', 'e', entry)
  redis.call('SPUBLISH', channel, entry)
  return pos
end

local function refused(code, message) return {'refused', code, message} end

-- What the room list shows of the room, with the version that orders such listings: the room's creation
-- time and its log position.
local function listing(gone)
  local created = redis.call('HGET', meta, 'created')
  local pos = redis.call('HGET', meta, 'pos')
  if gone then return pack({created, pos, 'X'}) end
  local lobby, keys, at = {}, redis.call('HGET', meta, 'lobby'), 1
  while at <= #keys do
    local colon = string.find(keys, ':', at, true)
    local n = tonumber(string.sub(keys, at, colon - 1))
    local key = string.sub(keys, colon + 1, colon + n)
    at = colon + n + 1
    local stored = redis.call('HGET', props, key)
    if stored then
      lobby[#lobby + 1] = cjson.encode(key) .. ':' .. string.sub(stored, string.find(stored, ' ', 1, true) + 1)
    end
  end
  local places = redis.call('LLEN', members) + redis.call('HLEN', held)
  return pack({created, pos, 'L', places, redis.call('HGET', meta, 'max'), redis.call('HGET', meta, 'open'),
               redis.call('HGET', meta, 'visible'), '{' .. table.concat(lobby, ',') .. '}'})
end

-- After a change: what the caller says with it, and the room's listing (which the room's end makes
-- a last one of, taken before its keys go).
local gone = nil
local function answer(reply)
  reply[#reply + 1] = gone or listing(false)
  return reply
end

local function snapshot(pos)
  local ids = redis.call('LRANGE', members, 0, -1)
  local nums, served = {}, {}
  for i, id in ipairs(ids) do
    nums[i] = redis.call('HGET', numbers, id)
    served[i] = redis.call('HGET', nodes, id) or ''
  end
  return {'joined', pos, redis.call('HGETALL', meta), redis.call('HGETALL', props), ids, nums,
          redis.call('HKEYS', held), served}
end

local function remove_if_deserted()
  if redis.call('LLEN', members) > 0 or redis.call('HLEN', held) > 0 then return false end
  local pos = redis.call('HINCRBY', meta, 'pos', 1)
  gone = listing(true)
  redis.call('DEL', meta, props, members, numbers, held, log, nodes)
  redis.call('SPUBLISH', channel, pack({pos, 0, 'X', '', '', ''}))
  return true
end

-- Held places whose window has ended come free.
local function sweep()
  local t = now_ms()
  local flat = redis.call('HGETALL', held)
  for i = 1, #flat, 2 do
    if tonumber(flat[i + 1]) <= t then
      redis.call('HDEL', held, flat[i])
      if remove_if_deserted() then return end
      append('R', false, flat[i])
    end
  end
end

local function join(id, maker, node)
  sweep()
  if gone then return refused(32758, 'the room does not exist') end
  local returning = redis.call('HEXISTS', held, id) == 1
  if redis.call('HEXISTS', numbers, id) == 1 then
    local r = refused(33004, 'the identity is in the room through another server')
    r[4] = redis.call('HGET', nodes, id) or ''
    return r
  end
  if not returning and not maker then
    if redis.call('HGET', meta, 'open') ~= '1' then return refused(32764, 'the room is closed') end
    local taken = redis.call('LLEN', members) + redis.call('HLEN', held)
    if taken >= tonumber(redis.call('HGET', meta, 'max')) then return refused(33001, 'the room is full') end
  end
  redis.call('HDEL', held, id)
  local number = redis.call('HINCRBY', meta, 'next', 1) - 1
  redis.call('RPUSH', members, id)
  redis.call('HSET', numbers, id, number)
  redis.call('HSET', nodes, id, node)
  if redis.call('HGET', meta, 'master') == '' then redis.call('HSET', meta, 'master', id) end
  return answer(snapshot(append('E', true, id, number, node)))
end

local function leave(id, dropped, window)
  local number = redis.call('HGET', numbers, id)
  if not number then return {'ok'} end
  redis.call('HDEL', numbers, id)
  redis.call('HDEL', nodes, id)
  redis.call('LREM', members, 1, id)
  if dropped then redis.call('HSET', held, id, now_ms() + tonumber(window)) end
  append('L', true, id, number, dropped and '1' or '0')
  if redis.call('HGET', meta, 'master') == id then
    local first = redis.call('LINDEX', members, 0)
    if first then
      redis.call('HSET', meta, 'master', first)
      append('M', true, first, redis.call('HGET', numbers, first))
    else
      redis.call('HSET', meta, 'master', '')
    end
  end
  remove_if_deserted()
  return {'ok'}
end

if op == 'create' then
  if redis.call('EXISTS', meta) == 1 then return refused(33002, 'a room of that name exists') end
  redis.call('HSET', meta, 'seq', 0, 'pos', 0, 'master', '', 'next', 1, 'max', ARGV[5], 'visible', ARGV[6],
             'open', ARGV[7], 'lobby', ARGV[8], 'keys', ARGV[9], 'bytes', ARGV[10], 'lobbyBytes', ARGV[11])
  local now = redis.call('TIME')
  redis.call('HSET', meta, 'created', now[1] * 1000000 + now[2])
  for i = 13, #ARGV, 2 do redis.call('HSET', props, ARGV[i], ARGV[i + 1]) end
  return join(ARGV[4], true, ARGV[12])
end

if redis.call('EXISTS', meta) == 0 then
  if op == 'leave' or op == 'release' then return {'ok'} end
  return refused(32758, 'the room does not exist')
end

if op == 'join' then return join(ARGV[4], false, ARGV[5]) end
if op == 'leave' then
  leave(ARGV[4], ARGV[5] == '1', ARGV[6])
  return answer({'ok'})
end

-- A node whose lease ran out: its members count as dropped, and their windows start now.
if op == 'evict' then
  local flat, evicted = redis.call('HGETALL', nodes), {}
  for i = 1, #flat, 2 do
    if flat[i + 1] == ARGV[4] then evicted[#evicted + 1] = flat[i] end
  end
  for _, id in ipairs(evicted) do
    if not gone then leave(id, true, ARGV[5]) end
  end
  return answer({'evicted', evicted})
end

if op == 'sweep' then
  sweep()
  return answer({'ok'})
end

if op == 'release' then
  if redis.call('HDEL', held, ARGV[4]) == 1 and not remove_if_deserted() then append('R', false, ARGV[4]) end
  return answer({'ok'})
end

-- The room's listing as it is now, for a write of a lobby-visible property (the write's own script keeps to
-- the room's own keys).
if op == 'list' then return answer({'ok'}) end

if op == 'flags' then
  if ARGV[4] ~= '' then redis.call('HSET', meta, 'visible', ARGV[4]) end
  if ARGV[5] ~= '' then redis.call('HSET', meta, 'open', ARGV[5]) end
  append('F', true, redis.call('HGET', meta, 'visible'), redis.call('HGET', meta, 'open'))
  return answer({'ok'})
end

if op == 'master' then
  if redis.call('HGET', meta, 'master') ~= ARGV[4] then return refused(33009, 'only the master client may') end
  local number = redis.call('HGET', numbers, ARGV[5])
  if not number then return refused(33010, 'no such member') end
  redis.call('HSET', meta, 'master', ARGV[5])
  append('M', true, ARGV[5], number)
  return {'ok'}
end

if op == 'call' then
  if redis.call('HEXISTS', numbers, ARGV[4]) == 0 then return refused(33006, 'not in a room') end
  if ARGV[5] ~= '' and redis.call('HEXISTS', numbers, ARGV[5]) == 0 then return refused(33010, 'no such member') end
  append('C', false, ARGV[5], ARGV[6])
  return {'ok'}
end

return redis.error_reply('ERR unknown room operation')
)lua";

// A compare-and-set on a room's properties, the one room change that games make many times a second: kept
// apart from the room's script so that a write touches only its own few keys, with one read of the room's
// counters and one of the properties it compares or changes. KEYS meta, props, numbers, log (as the room's
// script has them). ARGV: the room's channel, the log's length, the writer, the number of expected values,
// then each expected key and its stored value ("" for none), the number of changes, each change's key,
// stored value ("" to remove it), bytes and whether it is lobby-visible ("1"), the room's three limits
// (keys, bytes, lobby-visible bytes), and the change as members receive it. Answers {'applied', position,
// 1 when a lobby-visible property changed}, {'mismatch'} or a refusal.
inline constexpr const char* RedisWriteScript = R"lua(
local meta, props, numbers, log = KEYS[1], KEYS[2], KEYS[3], KEYS[4]
-- A command on many fields, in parts that Lua's stack holds; the answers of the parts in one list.
local function chunked(command, key, words)
  local out = {}
  for from = 1, #words, 1000 do
    local part = redis.call(command, key, unpack(words, from, math.min(from + 999, #words)))
    if type(part) == 'table' then
      for i = 1, #part do out[from + i - 1] = part[i] end
    end
  end
  return out
end
local room = redis.call('HMGET', meta, 'keys', 'bytes', 'lobbyBytes', 'pos', 'seq')
if not room[1] then return {'refused', 32758, 'the room does not exist'} end
if redis.call('HEXISTS', numbers, ARGV[3]) == 0 then return {'refused', 33006, 'not in a room'} end
local e = tonumber(ARGV[4])
local at = 6 + 2 * e
local n = tonumber(ARGV[at - 1])
local fields = {}
for i = 1, e do fields[i] = ARGV[3 + 2 * i] end
for i = 1, n do fields[e + i] = ARGV[at + 4 * i - 4] end
local have = chunked('HMGET', props, fields)
for i = 1, e do
  local want = ARGV[4 + 2 * i]
  if want == '' then
    if have[i] then return {'mismatch'} end
  elseif have[i] ~= want then
    return {'mismatch'}
  end
end
local keys, bytes, lobby = tonumber(room[1]), tonumber(room[2]), tonumber(room[3])
local listed = false
local set, unset = {}, {}
for i = 1, n do
  local j = at + 4 * i - 4
  local k, v, b, l = ARGV[j], ARGV[j + 1], tonumber(ARGV[j + 2]), ARGV[j + 3] == '1'
  listed = listed or l
  local old = have[e + i]
  if old then
    local was = tonumber(string.match(old, '^%d+'))
    keys = keys - 1
    bytes = bytes - was
    if l then lobby = lobby - was end
  end
  if v ~= '' then
    keys = keys + 1
    bytes = bytes + b
    if l then lobby = lobby + b end
    set[#set + 1] = k
    set[#set + 1] = v
  else
    unset[#unset + 1] = k
  end
end
local limits = at + 4 * n
if keys > tonumber(ARGV[limits]) then
  return {'refused', 33005, 'the room would hold more than ' .. ARGV[limits] .. ' keys'}
end
if bytes > tonumber(ARGV[limits + 1]) then
  return {'refused', 33005, 'the room would hold more than ' .. ARGV[limits + 1] .. ' bytes'}
end
if lobby > tonumber(ARGV[limits + 2]) then
  return {'refused', 33005, "the room's lobby-visible properties would hold more than " .. ARGV[limits + 2] .. ' bytes'}
end
chunked('HSET', props, set)
chunked('HDEL', props, unset)
local pos, seq = tostring(tonumber(room[4]) + 1), tostring(tonumber(room[5]) + 1)
redis.call('HSET', meta, 'keys', keys, 'bytes', bytes, 'lobbyBytes', lobby, 'pos', pos, 'seq', seq)
-- The entry as the room's script packs it: position, event number, kind, the change and two empty fields.
local change = ARGV[limits + 3]
local entry = #pos .. ':' .. pos .. #seq .. ':' .. seq .. '1:P' .. #change .. ':' .. change .. '0:0:'
redis.call('XADD', log, 'MAXLEN', '~', ARGV[2], pos .. '-0', 'e', entry)
redis.call('SPUBLISH', ARGV[1], entry)
return {'applied', pos, listed and 1 or 0}
)lua";

// An identity's resume token, in a slot of the identity's own: KEYS token. ARGV: the token presented, a
// fresh one, how many seconds it is kept. The first connect of an identity makes the fresh token its own;
// later ones must present it.
inline constexpr const char* RedisIdentityScript = R"lua(
local have = redis.call('GET', KEYS[1])
if have and have ~= ARGV[1] then return {'refused', 33004, 'the identity is in use'} end
local token = have or ARGV[2]
redis.call('SET', KEYS[1], token, 'EX', ARGV[3])
return {'ok', token}
)lua";

// The room list of one application version, kept beside its rooms (in a slot of its own): KEYS rooms (hash:
// name -> listing), gone (sorted set: names of rooms that ended, by when). ARGV: the list's channel, the
// room's name, its listing. A listing older than the one kept (rooms race to it from several servers) is
// dropped; the end of a room is kept for ten minutes so that no older listing brings it back.
inline constexpr const char* RedisListScript = R"lua(
local rooms, gone = KEYS[1], KEYS[2]
local channel, name, listing = ARGV[1], ARGV[2], ARGV[3]

local function head(s)
  local out, at = {}, 1
  for i = 1, 3 do
    local colon = string.find(s, ':', at, true)
    local n = tonumber(string.sub(s, at, colon - 1))
    out[i] = string.sub(s, colon + 1, colon + n)
    at = colon + n + 1
  end
  return tonumber(out[1]), tonumber(out[2]), out[3]
end

local created, pos, state = head(listing)
local old = redis.call('HGET', rooms, name)
if old then
  local c0, p0 = head(old)
  if created < c0 or (created == c0 and pos <= p0) then return 0 end
end
redis.call('HSET', rooms, name, listing)
local now = tonumber(redis.call('TIME')[1])
if state == 'X' then redis.call('ZADD', gone, now, name) else redis.call('ZREM', gone, name) end
for _, ended in ipairs(redis.call('ZRANGEBYSCORE', gone, '-inf', now - 600, 'LIMIT', 0, 100)) do
  redis.call('HDEL', rooms, ended)
  redis.call('ZREM', gone, ended)
end
redis.call('SPUBLISH', channel, #name .. ':' .. name .. listing)
return 1
)lua";

}  // namespace cardroom::server
