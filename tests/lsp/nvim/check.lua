-- Drives tagwright-cli lsp from Neovim (0.7 or later) without a user config:
-- opens the file given as argument, waits for diagnostics, asks for completion
-- and hover at the positions of $TAGWRIGHT_EXPECTED (JSON), prints one JSON line per
-- result, stops the server and quits. Exit 0 = done, 1 = a step failed,
-- 2 = a Lua error (caught, so that headless nvim never waits for ever).
local out = function(tag, v) io.stdout:write(tag, ' ', vim.fn.json_encode(v), '\n') end
local fail = function(msg) io.stdout:write('FAIL ', msg, '\n'); vim.cmd('cquit 1') end
local ok, err = pcall(function()
  local expected = vim.fn.json_decode(os.getenv('TAGWRIGHT_EXPECTED'))
  -- As Chinese users set it: GBK files are read as GBK.
  vim.o.fileencodings = 'ucs-bom,utf-8,gbk,latin1'
  vim.cmd('edit ' .. vim.fn.fnameescape(vim.fn.argv(0)))
  local bufnr = vim.api.nvim_get_current_buf()
  out('fileencoding', vim.bo[bufnr].fileencoding)
  local id = vim.lsp.start_client({ name = 'tagwright', cmd = { os.getenv('TAGWRIGHT_CLI'), 'lsp' },
                                    root_dir = vim.fn.getcwd() })
  if not id then return fail('start_client returned nil') end
  vim.lsp.buf_attach_client(bufnr, id)
  if not vim.wait(10000, function() return #vim.diagnostic.get(bufnr) >= expected.diagnostics end, 20) then
    return fail('no diagnostics in 10 s')
  end
  for _, d in ipairs(vim.diagnostic.get(bufnr)) do
    out('diagnostic', { d.lnum, d.col, d.end_lnum, d.end_col, d.severity, d.user_data.lsp.code })
  end
  local request = function(method, position)
    local params = { textDocument = vim.lsp.util.make_text_document_params(bufnr), position = position }
    local res = vim.lsp.buf_request_sync(bufnr, method, params, 5000)
    if not (res and res[id]) then return nil end
    return res[id].result
  end
  local list = request('textDocument/completion', expected.completion)
  if not list then return fail('no completion result') end
  local items = {}
  for _, item in ipairs(list.items or list) do
    items[#items + 1] = { item.label, item.insertTextFormat, item.textEdit and item.textEdit.newText }
  end
  out('completion', items)
  local hover = request('textDocument/hover', expected.hover)
  if not hover then return fail('no hover result') end
  out('hover', hover.contents)
  -- A change typed into the buffer: the diagnostics follow it.
  vim.api.nvim_buf_set_lines(bufnr, 0, 0, false, { expected.insert })
  if not vim.wait(10000, function()
    local d = vim.diagnostic.get(bufnr)
    return #d > 0 and d[1].lnum == expected.movedTo
  end, 20) then return fail('diagnostics did not follow the change') end
  out('moved', vim.diagnostic.get(bufnr)[1].lnum)
  vim.lsp.stop_client(id)
  if not vim.wait(5000, function() return vim.lsp.client_is_stopped(id) end, 20) then
    return fail('server still running after exit')
  end
end)
if not ok then io.stdout:write('ERROR ', tostring(err), '\n'); vim.cmd('cquit 2') end
vim.cmd('qall!')
