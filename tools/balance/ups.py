def world_ups(w, lines):
    wid,name,prefab,steps,names,wk,cu=w
    un=[5*l[6] for l in lines]; k=len(lines)
    ups=[('CU',0,1,10),('C',0,1,40),('PP',1,2,150)]
    # worker and customer counts: 4 purchases each beyond the tutorial ones
    def split(total,parts):
        base=[total//parts]*parts
        for i in range(total%parts): base[-1-i]+=1
        return base
    for j,p in enumerate(split(wk-1,3)):
        ups.append(('C',0,p,round(un[min(k-1,1+j*(k-1)//3)]*2.5)))
    for j,p in enumerate(split(cu-1,3)):
        ups.append(('CU',0,p,round(un[min(k-1,1+j*(k-1)//3)]*1.6)))
    for i in range(1,k):
        if i%2==1 or i==k-1: ups.append(('PP',i+1,2,un[i]*4))
        if i%2==0: ups.append(('PS',i+1,1.5,un[i]*10))
    ups.append(('CS',0,1.25,round(un[min(2,k-1)]*2)))
    ups.append(('CS',0,1.5,round(un[k-1]*6)))
    ups.append(('PS',0,1.5,round(un[k-2]*10)))
    ups.append(('PP',0,2,round(un[k-1]*15)))
    ups.sort(key=lambda u:u[3])
    return ups
